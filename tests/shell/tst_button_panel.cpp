// The button panel: "Settings", "Status" and "Customize" each show their window,
// whatever the order in which the rooms were created.
#include "support/test_app.h"

#include <QPushButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::test;

class TestButtonPanel : public QObject {
    Q_OBJECT
private slots:
    void eachButtonShowsItsWindow_data();
    void eachButtonShowsItsWindow();
};

void TestButtonPanel::eachButtonShowsItsWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("reversed");
    // Each button gets two rows, one with the default room order and one with the rooms reversed,
    // so the three buttons give six rows named after the button plus ", rooms reversed" where it
    // applies.
    for (const bool reversed : {false, true}) {
        const char *order = reversed ? ", rooms reversed" : "";
        QTest::addRow("Settings%s", order) << QStringLiteral("buttonSettings") << QStringLiteral("TForm_Settings") << reversed;
        QTest::addRow("Status%s", order) << QStringLiteral("buttonStatus") << QStringLiteral("TForm_Status") << reversed;
        QTest::addRow("Customize%s", order) << QStringLiteral("buttonCustomize") << QStringLiteral("TForm_Customize")
                                            << reversed;
    }
}

void TestButtonPanel::eachButtonShowsItsWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, reversed);
    // With the default options the rooms are created in their usual order; only the reversed rows
    // replace them with reversedRoomRows(), so that a button that finds its window through
    // creation order would fail here.
    TestAppOptions options;
    if (reversed)
        options.rooms = reversedRoomRows();
    TestApp app(std::move(options));
    // The window is looked up by its class name; the check below fails on a null pointer before it
    // is used, and a window that is already shown would make the click prove nothing.
    QWidget *w = app.window->window(window);
    QVERIFY(w && w->isHidden());
    QTest::mouseClick(app.child<QPushButton>(button), Qt::LeftButton);
    QVERIFY(!w->isHidden());
    // The other two windows must still be hidden, so a button opens only its own window and never
    // a neighbour's.
    for (const char *other : {"TForm_Settings", "TForm_Status", "TForm_Customize"})
        if (QString::fromLatin1(other) != window)
            QVERIFY(app.startupWindow(other)->isHidden());
}

QTEST_MAIN(TestButtonPanel)
#include "tst_button_panel.moc"
