// The "Controls" menu's device-wide commands: key locking, stand-by with its
// timer panel, the projector's baud rate and messages, erase and default values
// with their confirmations, auto-settings; the items show what the device
// reports and nothing is written back from a report.
#include "app/system/standby_panel.h"
#include "app/system/system_commands.h"
#include "support/test_app.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// Tests for the Controls menu commands. Each test builds its own app and checks the writes through
// app.take().
class TestSystemCommands : public QObject {
    Q_OBJECT
private slots:
    void keyLocking_data();
    void keyLocking();
    void toolButtonsOpenTheirMenus_data();
    void toolButtonsOpenTheirMenus();
    void standByOnOff();
    void standByTimerSendsOnceWhenLetGo();
    void standByTimerClickOrKeySendsAtOnce();
    void standByLabelFollowsTheDevice_data();
    void standByLabelFollowsTheDevice();
    void baudRate_data();
    void baudRate();
    void confirmations_data();
    void confirmations();
    void autoSettings();
    void messageCommandsOpenTheWindow_data();
    void messageCommandsOpenTheWindow();
};

namespace {

// Looks the action up by object name. A missing name stops the whole run with qFatal instead of
// failing later on a null pointer.
QAction *action(TestApp &app, const char *name)
{
    auto *a = app.window->findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

}  // namespace

void TestSystemCommands::keyLocking_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("captions");
    const QStringList one{"All     : Unlock", "Menu: Locked", "Input: Unlock"};
    // The writes follow lockAfter for the reported state: with lock 1, All and Input both send 3
    // and Menu sends 0.
    QTest::newRow("menu locked, all") << 1 << "actionLockAll" << "3YK" << one;
    QTest::newRow("menu locked, menu") << 1 << "actionLockMenu" << "0YK" << one;
    QTest::newRow("menu locked, input") << 1 << "actionLockInput" << "3YK" << one;
    const QStringList all{"All     : Locked", "Menu: Locked", "Input: Locked"};
    QTest::newRow("all locked, all") << 3 << "actionLockAll" << "0YK" << all;
    const QStringList none{"All     : Unlock", "Menu: Unlock", "Input: Unlock"};
    // Unlocked, the Input item sends 2, which locks only the input.
    QTest::newRow("unlocked, input") << 0 << "actionLockInput" << "2YK" << none;
}

void TestSystemCommands::keyLocking()
{
    QFETCH(int, lock);
    QFETCH(QString, item);
    QFETCH(QString, sent);
    QFETCH(QStringList, captions);
    TestApp app(41);
    QVERIFY(action(app, "actionKeyLocking")->isEnabled());
    QVERIFY(action(app, "actionKeyLocking")->menu());
    // A lock report only updates the captions and sends nothing back.
    app.receive(report(Reg::LOCK, std::uint32_t(lock)));
    QCOMPARE(joined(app.take()), QString());
    auto &room = app.room<TSystemCommands>();
    // lockItem indexes 0, 1 and 2 are All, Menu and Input, the order of the captions column.
    QCOMPARE((QStringList{room.lockItem(0)->text(), room.lockItem(1)->text(), room.lockItem(2)->text()}), captions);
    action(app, item.toLatin1().constData())->trigger();
    QCOMPARE(joined(app.take()), sent);
    // The caption waits for the device's answer.
    QCOMPARE(room.lockItem(0)->text(), captions[0]);
}

void TestSystemCommands::toolButtonsOpenTheirMenus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");
    QTest::newRow("key locking") << "toolKeyLocking" << "menuKeyLocking";
    QTest::newRow("stand by") << "toolStandBy" << "menuStandBy";
}

void TestSystemCommands::toolButtonsOpenTheirMenus()
{
    QFETCH(QString, button);
    QFETCH(QString, menu);
    TestApp app(41);
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    auto *tool = app.child<QToolButton>(button);
    // A plain click, not the arrow: the menu pops up and runs its own loop.
    QString opened;
    // The timer is queued before the click, so it runs inside the popup menu's own event loop. It
    // records which menu opened and closes it, which lets mouseClick return.
    QTimer::singleShot(0, &app.room<TSystemCommands>(), [&opened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            popup->close();
        }
    });
    // The click lands at x = 4, at the left edge, away from the arrow part of the button.
    QTest::mouseClick(tool, Qt::LeftButton, {}, QPoint(4, tool->height() / 2));
    QCOMPARE(opened, menu);
    // Popping up a menu sends nothing.
    QCOMPARE(joined(app.take()), QString());
}

void TestSystemCommands::standByOnOff()
{
    TestApp app(41);
    auto &room = app.room<TSystemCommands>();
    // Clicked before the device reported: sent, but nothing marked.
    room.standByItem(true)->trigger();
    room.standByItem(false)->trigger();
    // Both clicks are sent, in order, with the stand-by value 1 and then 0.
    QCOMPARE(joined(app.take()), QStringLiteral("1ws 0ws"));
    QVERIFY(!room.standByItem(true)->isChecked());
    QVERIFY(!room.standByItem(false)->isChecked());
    // Only a report sets the marks: 1 checks the on item and unchecks the off one.
    app.receive(report(Reg::STDBY, 1));
    QVERIFY(room.standByItem(true)->isChecked());
    QVERIFY(!room.standByItem(false)->isChecked());
    // Clicked after: the mark stays on what the device reported until it answers.
    room.standByItem(false)->trigger();
    QCOMPARE(joined(app.take()), QStringLiteral("0ws"));
    QVERIFY(room.standByItem(true)->isChecked());
    QVERIFY(!room.standByItem(false)->isChecked());
    app.receive(report(Reg::STDBY, 0));
    QVERIFY(room.standByItem(false)->isChecked());
    QVERIFY(!room.standByItem(true)->isChecked());
    // The stand-by reports caused no writes.
    QCOMPARE(joined(app.take()), QString());
}

void TestSystemCommands::standByTimerSendsOnceWhenLetGo()
{
    TestApp app(41);
    // The reported delay is where the bar starts when the panel opens.
    app.receive(report(Reg::STDBYEN, 10));
    action(app, "actionStandByTimer")->trigger();
    TStandByPanel &panel = app.room<TSystemCommands>().standByPanel();
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.bar()->value(), 10);
    QCOMPARE(joined(app.take()), QString());  // opening sends nothing
    // While the slider is held, each move changes only the text. 75 gives "1h : 15min".
    panel.bar()->setSliderDown(true);
    for (int v : {20, 50, 75}) {
        panel.bar()->setSliderPosition(v);
        QCOMPARE(panel.delayText(), QStringLiteral("%1h : %2min").arg(v / 60).arg(v % 60));
    }
    QCOMPARE(joined(app.take()), QString());
    // Releasing the slider sends its final position once. The positions it passed are never sent.
    panel.bar()->setSliderDown(false);
    QCOMPARE(joined(app.take()), QStringLiteral("75wp"));
}

void TestSystemCommands::standByTimerClickOrKeySendsAtOnce()
{
    TestApp app(41);
    action(app, "actionStandByTimer")->trigger();
    QScrollBar *bar = app.room<TSystemCommands>().standByPanel().bar();
    // No delay was reported, so the bar starts at 0 and one page step sends the page-step value at
    // once.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(joined(app.take()), QString::number(bar->pageStep()) + QStringLiteral("wp"));
    // A single step back from there sends one less than the page step.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(joined(app.take()), QString::number(bar->pageStep() - 1) + QStringLiteral("wp"));
}

void TestSystemCommands::standByLabelFollowsTheDevice_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("off") << 0 << "Off";
    QTest::newRow("one hour") << 60 << "1h : 0min";
    QTest::newRow("longest") << 255 << "4h : 15min";
}

void TestSystemCommands::standByLabelFollowsTheDevice()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    TestApp app(41);
    TStandByPanel &panel = app.room<TSystemCommands>().standByPanel();
    app.receive(report(Reg::STDBYEN, 30));
    // The label follows the latest of the two reports.
    app.receive(report(Reg::STDBYEN, std::uint32_t(minutes)));
    QCOMPARE(panel.delayText(), text);
    QCOMPARE(panel.bar()->value(), 0);  // the thumb is the operator's
    QCOMPARE(joined(app.take()), QString());
}

void TestSystemCommands::baudRate_data()
{
    // The values are the register's: 0 9600, 1 2400, 2 1200 baud.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<uint>("reported");
    // The items run from slowest to fastest while their values run the other way, so item 0 sends
    // 2.
    QTest::newRow("1200") << 0 << "1200   bauds" << "2wr" << 2u;
    QTest::newRow("2400") << 1 << "2400   bauds" << "1wr" << 1u;
    QTest::newRow("9600") << 2 << "9600   bauds" << "0wr" << 0u;
}

void TestSystemCommands::baudRate()
{
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(QString, sent);
    QFETCH(uint, reported);
    TestApp app(41);
    auto &room = app.room<TSystemCommands>();
    // Three items: the register has no value for 19200 baud.
    QCOMPARE(app.window->findChild<QMenu *>(QStringLiteral("menuBaudRate"))->actions().size(), 3);
    QAction *a = room.rateItem(item);
    QCOMPARE(a->text(), caption);
    a->trigger();
    QCOMPARE(joined(app.take()), sent);
    QVERIFY(!a->isChecked());  // not before the device answers
    // The report checks exactly the item whose value it carries and unchecks the other two.
    app.receive(report(Reg::MESSRATE, reported));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(room.rateItem(i)->isChecked(), i == item);
    // Another rate clicked: the reported one stays marked until the device answers.
    QAction *other = room.rateItem((item + 1) % 3);
    other->trigger();
    QVERIFY(!other->isChecked());
    QVERIFY(a->isChecked());
    // The second click makes one write and nothing else.
    QCOMPARE(app.take().size(), std::size_t(1));
}

void TestSystemCommands::confirmations_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("sent");
    QTest::newRow("erase, OK") << "actionEraseAllMemories" << "Are you sure you want erase all memories ?" << true
                               << "1YE";
    QTest::newRow("erase, Cancel") << "actionEraseAllMemories" << "Are you sure you want erase all memories ?"
                                   << false << "";
    QTest::newRow("defaults, OK") << "actionDefaultValues" << "Are you sure you want default value ?" << true
                                  << "1YR";
    QTest::newRow("defaults, Cancel") << "actionDefaultValues" << "Are you sure you want default value ?" << false
                                      << "";
}

void TestSystemCommands::confirmations()
{
    QFETCH(QString, command);
    QFETCH(QString, question);
    QFETCH(bool, answer);
    QFETCH(QString, sent);
    TestApp app(41);
    // The test prompter answers with the row's choice instead of showing a dialog.
    app.prompter->answer = answer;
    QAction *a = action(app, command.toLatin1().constData());
    QVERIFY(a->isEnabled());
    a->trigger();
    // Each command asks exactly one question, with its own wording.
    QCOMPARE(app.prompter->asked, QStringList{question});
    QCOMPARE(app.prompter->askedButtons.front(), MessagePrompter::Buttons::OkCancel);
    // A Cancel answer sends nothing, and OK sends one write.
    QCOMPARE(joined(app.take()), sent);
}

void TestSystemCommands::autoSettings()
{
    TestApp app(41);
    QAction *a = action(app, "actionAutoSettings");
    QVERIFY(a->isEnabled());
    a->trigger();
    // Auto-settings needs no confirmation and sends 1 at once.
    QCOMPARE(joined(app.take()), QStringLiteral("1az"));
    // The same from the "Inputs Settings" page.
    app.child<QPushButton>(QStringLiteral("Button_AutoSettings"))->click();
    QCOMPARE(joined(app.take()), QStringLiteral("1az"));
}

void TestSystemCommands::messageCommandsOpenTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("title");
    // Opening the window sends two control writes, 1 and 3 for on and 2 and 4 for off, before any
    // message byte.
    QTest::newRow("on") << "actionMessageOn" << "1wt 3wt" << "Message On";
    QTest::newRow("off") << "actionMessageOff" << "2wt 4wt" << "Message Off";
}

void TestSystemCommands::messageCommandsOpenTheWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, sent);
    QFETCH(QString, title);
    TestApp app(41);
    action(app, command.toLatin1().constData())->trigger();
    QCOMPARE(joined(app.take()), sent);
    QWidget *w = app.startupWindow("TForm_MessageProjector");
    QVERIFY(w->isVisible());
    // The title label tells which message the window edits.
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_MessageTitle"))->text(), title);
}

QTEST_MAIN(TestSystemCommands)
#include "tst_system_commands.moc"
