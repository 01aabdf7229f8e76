// The status bar after the connection panel: the link panel follows the driver's
// link; the alert panel alternates its out-of-range warning once a second while a
// DVI source's line is too short for the divider, leaves other texts alone, and
// gives way to "WAIT STORING SETTINGS" while the device stores; Ctrl+Insert shows
// the service console only once the pointer has passed over the status bar, and
// no longer once it has left the connection label.
#include "shell/out_of_range.h"
#include "shell/status_bar_panels.h"
#include "support/test_app.h"

#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

class TestStatusBarPanels : public QObject {
    Q_OBJECT
private slots:
    void panelsInOrderWithTheirStartTexts();
    void linkPanelFollowsTheDriver();
    void outOfRangeRule_data();
    void outOfRangeRule();
    void alertPanelAlternatesAndLeavesOtherTextsAlone();
    void storingWinsAndGivesTheTextBack();
    void consoleKeyNeedsPointerOverStatusBar();
    void leavingTheConnectionLabelDisarms_data();
    void leavingTheConnectionLabelDisarms();
};

void TestStatusBarPanels::panelsInOrderWithTheirStartTexts()
{
    TestApp app;
    QStringList names;
    // Only labels directly in the status bar, in the order findChildren returns them, which the
    // expected list pins.
    for (QLabel *l : app.window->statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        names << l->objectName();
    QCOMPARE(names, (QStringList{QStringLiteral("panelConnection"), QStringLiteral("panelLink"),
                                 QStringLiteral("panelSoftwareVersion"), QStringLiteral("panelDeviceVersion"),
                                 QStringLiteral("panelAlert")}));
    QVERIFY(app.child<QLabel>(QStringLiteral("panelSoftwareVersion"))->text().startsWith(QLatin1String("Software Version : ")));
    QCOMPARE(app.child<QLabel>(QStringLiteral("panelAlert"))->text(), QString());
}

void TestStatusBarPanels::linkPanelFollowsTheDriver()
{
    TestApp app;
    auto *link = app.child<QLabel>(QStringLiteral("panelLink"));
    // TestApp starts with a TCP link; each setConType call below updates the panel at once, with
    // no timer tick.
    QCOMPARE(link->text(), QStringLiteral("Communication : TCP-IP"));
    app.driver().setConType(tConnectionType::CON_UDP);
    QCOMPARE(link->text(), QStringLiteral("Communication : UDP"));
    app.driver().setConType(tConnectionType::CON_NONE);
    QCOMPARE(link->text(), QStringLiteral("Communication : NONE"));
    // With a port name the panel shows it in parentheses after the link kind.
    app.room<TStatusBarPanels>().setLinkPanel(tConnectionType::CON_RS232, QStringLiteral("ttyS0"));
    QCOMPARE(link->text(), QStringLiteral("Communication : RS-232 (ttyS0)"));
}

void TestStatusBarPanels::outOfRangeRule_data()
{
    QTest::addColumn<uint>("signalType");
    QTest::addColumn<uint>("format");
    QTest::addColumn<uint>("line");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<uint>("divider");
    QTest::addColumn<bool>("out");
    // 100 x 16300 / 1630 = 1000 pixels per line.
    QTest::newRow("divider above the line") << 8u << 2u << 100u << 1630u << 1001u << true;
    QTest::newRow("divider equal") << 8u << 2u << 100u << 1630u << 1000u << false;
    QTest::newRow("not DVI") << 7u << 2u << 100u << 1630u << 5000u << false;
    QTest::newRow("format 1") << 8u << 1u << 100u << 1630u << 5000u << false;
    QTest::newRow("no measuring frequency") << 8u << 2u << 100u << 0u << 5000u << false;
    // 1 x 16300 / 16301 is just under 1 and rounds up to 1, equal to the divider, so it is not out
    // of range.
    QTest::newRow("rounded up to the divider") << 8u << 2u << 1u << 16301u << 1u << false;
    // 1 x 16300 / 32700 is about 0.498, rounds down to 0, below the divider 1, so it is out.
    QTest::newRow("rounded down below") << 8u << 2u << 1u << 32700u << 1u << true;
    // 65535 x 16300 = 1,068,220,500 still fits an unsigned 32-bit value and stays below the
    // largest divider, so it is out.
    QTest::newRow("longest line") << 8u << 2u << 65535u << 1u << 4294967295u << true;
}

void TestStatusBarPanels::outOfRangeRule()
{
    QFETCH(uint, signalType);
    QFETCH(uint, format);
    QFETCH(uint, line);
    QFETCH(uint, unit);
    QFETCH(uint, divider);
    // The braces fill the source fields in the column order; QTEST compares the result with the
    // "out" column.
    QTEST(sourceOutOfRange({signalType, format, line, unit, divider}), "out");
}

void TestStatusBarPanels::alertPanelAlternatesAndLeavesOtherTextsAlone()
{
    TestApp app;
    auto *alert = app.child<QLabel>(QStringLiteral("panelAlert"));
    // Preview source 3 is a DVI computer input with too short a line.
    app.receive(report(Reg::PCHAN, 3) + report(Reg::PRGBI, 8) + report(Reg::ICHP, 3) + report(Reg::IFAMP, 4) +
                report(Reg::ILDP, 100) + report(Reg::UNITy, 1630) + report(Reg::DIVP, 1344));
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        app.oneSecond();
        seen << alert->text();
    }
    // Each second flips the warning between mixed case and capitals, starting from mixed case.
    QCOMPARE(seen, (QStringList{QStringLiteral("Out of range : Use reduced blankings"),
                                QStringLiteral("Out of range : USE REDUCED BLANKINGS"),
                                QStringLiteral("Out of range : Use reduced blankings")}));
    // Lost measuring frequency: nothing is out of range any more.
    app.receive(report(Reg::UNITy, 0));
    app.oneSecond();
    // A zero measuring frequency falls under the rule's zero-unit case, so the warning is replaced
    // by "...".
    QCOMPARE(alert->text(), QStringLiteral("..."));
    // Another duty's text is left alone.
    app.shell().alert.show(QStringLiteral("Logo 1"));
    app.oneSecond();
    QCOMPARE(alert->text(), QStringLiteral("Logo 1"));
    // A frame memory on preview has no signal type.
    app.receive(report(Reg::UNITy, 1630) + report(Reg::ICHP, 9));
    app.oneSecond();
    QCOMPARE(alert->text(), QStringLiteral("Logo 1"));
}

void TestStatusBarPanels::storingWinsAndGivesTheTextBack()
{
    TestApp app;
    auto *alert = app.child<QLabel>(QStringLiteral("panelAlert"));
    app.receive(report(Reg::PCHAN, 3) + report(Reg::PRGBI, 8) + report(Reg::ICHP, 3) + report(Reg::IFAMP, 4) +
                report(Reg::ILDP, 100) + report(Reg::UNITy, 1630) + report(Reg::DIVP, 1344));
    // One second gives the first, mixed-case phase of the warning.
    app.oneSecond();
    QCOMPARE(alert->text(), QStringLiteral("Out of range : Use reduced blankings"));
    app.receive(report(Reg::STORE, 1));
    // The storing text appears as soon as STORE 1 is received, without waiting for a tick.
    QCOMPARE(alert->text(), QStringLiteral("WAIT STORING SETTINGS"));
    // The alternation goes on underneath, unseen.
    app.oneSecond();
    QCOMPARE(alert->text(), QStringLiteral("WAIT STORING SETTINGS"));
    app.receive(report(Reg::STORE, 0));
    // The text given back is the phase reached meanwhile: one tick passed during storing, so it is
    // now in capitals.
    QCOMPARE(alert->text(), QStringLiteral("Out of range : USE REDUCED BLANKINGS"));
    // Nothing was sent to the device by any of this.
    QVERIFY(app.take().empty());
}

void TestStatusBarPanels::consoleKeyNeedsPointerOverStatusBar()
{
    TestApp app;
    QWidget *console = app.startupWindow("TForm_Debug2007");
    auto *key = app.window->findChild<QShortcut *>(QStringLiteral("shortcutConsole"));
    QVERIFY(key);
    QCOMPARE(key->key(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    QCOMPARE(key->context(), Qt::ApplicationShortcut);

    // Before the pointer has entered the status bar the shortcut does nothing.
    emit key->activated();
    QVERIFY(console->isHidden());
    QTest::mouseMove(app.window->statusBar());
    QEvent enter(QEvent::Enter);
    // Arming follows the Enter event, which is sent here directly.
    QCoreApplication::sendEvent(app.window->statusBar(), &enter);
    QVERIFY(app.room<TStatusBarPanels>().consoleKeyArmed());
    // The real key, anywhere in the application.
    app.window->show();
    QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
    // The key is sent to the main window; the ApplicationShortcut context checked above lets it
    // reach the shortcut.
    QTest::keyClick(app.window.get(), Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(!console->isHidden());
}

void TestStatusBarPanels::leavingTheConnectionLabelDisarms_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("armed");
    // Leaving the connection label disarms the key, while leaving the alert panel keeps it armed.
    QTest::newRow("connection label") << "panelConnection" << false;
    QTest::newRow("alert panel") << "panelAlert" << true;
}

void TestStatusBarPanels::leavingTheConnectionLabelDisarms()
{
    QFETCH(QString, left);
    QFETCH(bool, armed);
    TestApp app;
    QWidget *console = app.startupWindow("TForm_Debug2007");
    auto *key = app.window->findChild<QShortcut *>(QStringLiteral("shortcutConsole"));
    QEvent enter(QEvent::Enter);
    // Entering the connection label alone arms the key; no Enter on the status bar itself is
    // needed.
    QCoreApplication::sendEvent(app.child<QLabel>(QStringLiteral("panelConnection")), &enter);
    QVERIFY(app.room<TStatusBarPanels>().consoleKeyArmed());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(app.child<QLabel>(left), &leave);
    QCOMPARE(app.room<TStatusBarPanels>().consoleKeyArmed(), armed);
    emit key->activated();
    // The console appears only when the key was still armed.
    QCOMPARE(!console->isHidden(), armed);
}

QTEST_MAIN(TestStatusBarPanels)
#include "tst_status_bar_panels.moc"
