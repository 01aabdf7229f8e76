// The edges between rooms do not depend on the order in which the registry
// creates them: the application built with every row in reverse order (regions,
// pages and windows alike) still joins the rooms that work together. (The
// button panel's test runs in both orders too.)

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


using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

namespace {

TestAppOptions reversed()
{
    TestAppOptions o;
    o.rooms = reversedRoomRows();
    return o;
}

}  // namespace

class TestRoomWiring : public QObject {
    Q_OBJECT
private slots:
    void renameOpensCustomizeOnTheItem_data();
    void renameOpensCustomizeOnTheItem();
    void theRecognisedModelReachesTheMainWindowAndAbout();
    void frameCaptionsReachTheSourceButtonsAndTheTransitionPage();
};

void TestRoomWiring::renameOpensCustomizeOnTheItem_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("row");
    // Rows count from zero here, so input 5 is framed on row 4 and audio 3 on row 2.
    QTest::newRow("input 5") << "actionRenameSource5" << int(NameGrid::Input) << 4;
    QTest::newRow("audio 3") << "actionRenameAudio3" << int(NameGrid::Audio) << 2;
}

void TestRoomWiring::renameOpensCustomizeOnTheItem()
{
    QFETCH(QString, action);
    QFETCH(int, grid);
    QFETCH(int, row);
    // Only the order of the rooms changes; the test then reaches Customize through the main
    // window's action, so the edge from the window to Customize must exist whatever order the
    // rooms were made in.
    TestApp app(reversed());
    app.window->findChild<QAction *>(action)->trigger();
    auto &customize = app.room<TForm_Customize>();
    QVERIFY(customize.isVisible());
    // The framed item pairs the grid with the row; an empty optional or the wrong grid fails the
    // comparison.
    QCOMPARE(customize.arrangement().framed, (std::optional{std::pair{NameGrid(grid), row}}));
}

void TestRoomWiring::theRecognisedModelReachesTheMainWindowAndAbout()
{
    TestApp app(reversed());
    app.receive("DEV45\r\n");
    // The expected title is taken from the catalogue entry recognised for the same number 45, so
    // the check does not depend on how that model is named.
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
    // The frame names are indexed from zero, so index 1 is frame 2.
    app.shell().settings.names.frames[1] = QStringLiteral("Stage");
    // The name is edited in the settings directly, so the window is told through namesChanged;
    // both the source button and the transition page must then show it.
    app.window->namesChanged();
    QCOMPARE(frame2->text(), QStringLiteral("Stage"));
    QCOMPARE(transition.item(picture::TTransitionPage::fadeFrameItem(2))->text(),
             QStringLiteral("Fade frame n°2 (Stage)"));
    // Renaming a frame and showing it write nothing to the device.
    QVERIFY(app.take().empty());
}

QTEST_MAIN(TestRoomWiring)
#include "tst_room_wiring.moc"
