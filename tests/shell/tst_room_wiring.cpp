// The edges between rooms do not depend on the order in which the registry
// creates them: the application built with every row in reverse order (regions,
// pages and windows alike) still joins the rooms that work together.

#include "app/customize/form_customize.h"
#include "app/identity/about_vrk.h"
#include "core/model/model_catalogue.h"
#include "logos/layers/logo_area.h"
#include "picture/transition/transition_page.h"
#include "support/device_text.h"
#include "support/test_app.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

namespace {

/// The registry's rows, each group in reverse order; the main window's own row
/// still leads the windows, as start-up needs.
std::vector<RoomRow> reversedRooms()
{
    std::vector<RoomRow> inWindow;
    std::vector<RoomRow> windows;
    std::vector<RoomRow> mainRow;
    for (const RoomRow &row : defaultRooms()) {
        if (row.kind != RoomKind::Window)
            inWindow.push_back(row);
        else if (!row.create)
            mainRow.push_back(row);
        else
            windows.push_back(row);
    }
    std::reverse(inWindow.begin(), inWindow.end());
    std::reverse(windows.begin(), windows.end());
    std::vector<RoomRow> rows = inWindow;
    rows.insert(rows.end(), mainRow.begin(), mainRow.end());
    rows.insert(rows.end(), windows.begin(), windows.end());
    return rows;
}

TestAppOptions reversed()
{
    TestAppOptions o;
    o.rooms = reversedRooms();
    return o;
}

}  // namespace

class TestRoomWiring : public QObject {
    Q_OBJECT
private slots:
    void buttonsOpenTheirWindows_data();
    void buttonsOpenTheirWindows();
    void renameOpensCustomizeOnTheItem_data();
    void renameOpensCustomizeOnTheItem();
    void theRecognisedModelReachesTheMainWindowAndAbout();
    void frameCaptionsReachTheSourceButtonsAndTheTransitionPage();
};

void TestRoomWiring::buttonsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("Settings") << QStringLiteral("buttonSettings") << QStringLiteral("TForm_Settings");
    QTest::newRow("Status") << QStringLiteral("buttonStatus") << QStringLiteral("TForm_Status");
    QTest::newRow("Customize") << QStringLiteral("buttonCustomize") << QStringLiteral("TForm_Customize");
}

void TestRoomWiring::buttonsOpenTheirWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    TestApp app(reversed());
    QWidget *w = app.window->window(window);
    QVERIFY(w && w->isHidden());
    QTest::mouseClick(app.child<QPushButton>(button), Qt::LeftButton);
    QVERIFY(!w->isHidden());
}

void TestRoomWiring::renameOpensCustomizeOnTheItem_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("row");
    QTest::newRow("input 5") << "actionRenameSource5" << int(NameGrid::Input) << 4;
    QTest::newRow("audio 3") << "actionRenameAudio3" << int(NameGrid::Audio) << 2;
}

void TestRoomWiring::renameOpensCustomizeOnTheItem()
{
    QFETCH(QString, action);
    QFETCH(int, grid);
    QFETCH(int, row);
    TestApp app(reversed());
    app.window->findChild<QAction *>(action)->trigger();
    auto &customize = app.room<TForm_Customize>();
    QVERIFY(customize.isVisible());
    QCOMPARE(customize.arrangement().framed, (std::optional{std::pair{NameGrid(grid), row}}));
}

void TestRoomWiring::theRecognisedModelReachesTheMainWindowAndAbout()
{
    TestApp app(reversed());
    app.receive("DEV45\r\n");
    QTRY_COMPARE(app.window->windowTitle(), QString::fromUtf8(modelEntry(*recogniseModel(45)).fullName));
    QCOMPARE(app.room<TAbout_VRK>().picture(), 5);
}

void TestRoomWiring::frameCaptionsReachTheSourceButtonsAndTheTransitionPage()
{
    TestApp app(reversed());
    auto &transition = app.room<picture::TTransitionPage>();
    app.receive(report(Reg::LEMPTYF, 13));  // frame 2 holds a picture
    auto *frame2 = app.child<QPushButton>(QStringLiteral("buttonFrame2"));
    QVERIFY(frame2->isEnabled());
    QVERIFY(!transition.fadeFrameCovered(2));
    app.shell().settings.names.frames[1] = QStringLiteral("Stage");
    app.window->namesChanged();
    QCOMPARE(frame2->text(), QStringLiteral("Stage"));
    QCOMPARE(transition.item(picture::TTransitionPage::fadeFrameItem(2))->text(),
             QStringLiteral("Fade frame n°2 (Stage)"));
    QVERIFY(app.take().empty());
}

QTEST_MAIN(TestRoomWiring)
#include "tst_room_wiring.moc"
