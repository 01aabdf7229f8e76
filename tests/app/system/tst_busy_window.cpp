// The busy window TForm_Panel_MSG: its text by request (the main picture's
// alignment first, then the preview's, then the auto-setting), shown while any
// request runs and hidden when all are done; a tool window of the main window,
// on top, shown without taking the focus; hidden when the link is lost; and the
// API other rooms use to show a message of their own.
#include "app/system/busy_window.h"
#include "support/test_app.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestBusyWindow : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void shownWhileARequestRuns_data();
    void shownWhileARequestRuns();
    void aToolWindowOnTopThatTakesNoFocus();
    void hiddenWhenTheLinkIsLost_data();
    void hiddenWhenTheLinkIsLost();
    void otherRoomsShowTheirMessage();
};

// These rows call busyText directly, with no app. The three flags say which requests run and the
// two ints are the main and preview pictures' types. The last three rows set the order: a running
// main request decides the text whatever the preview does, and a running preview decides it over
// the auto-setting.
void TestBusyWindow::text_data()
{
    QTest::addColumn<bool>("main");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("autoset");
    QTest::addColumn<int>("mainType");
    QTest::addColumn<int>("previewType");
    QTest::addColumn<QString>("text");  // "-": hidden
    // With nothing running, busyText returns no value, which the test turns into "-".
    QTest::newRow("nothing runs") << false << false << false << 6 << 6 << "-";
    QTest::newRow("main, computer") << true << false << false << 6 << 0 << "Auto-centering...";
    QTest::newRow("main, video") << true << false << false << 0 << 6 << "Reset...";
    QTest::newRow("main, HDTV") << true << false << false << 9 << 0 << "Auto-centering...";
    // A main type that the row names audio only still gets a text, the bare "...", so the window
    // still shows.
    QTest::newRow("main, audio only") << true << false << false << 10 << 0 << "...";
    QTest::newRow("preview, video") << false << true << false << 6 << 5 << "Reset...";
    QTest::newRow("main before preview") << true << true << true << 7 << 1 << "Auto-centering...";
    QTest::newRow("preview before auto-setting") << false << true << true << 7 << 1 << "Reset...";
    // With only the auto-setting running, its text ignores both types.
    QTest::newRow("auto-setting") << false << false << true << 7 << 1 << "Auto-setting please wait...";
}

void TestBusyWindow::text()
{
    QFETCH(bool, main);
    QFETCH(bool, preview);
    QFETCH(bool, autoset);
    QFETCH(int, mainType);
    QFETCH(int, previewType);
    QFETCH(QString, text);
    // The braces give the three flags and then the two types, in the same order as the columns
    // above.
    const std::optional<QString> got = busyText({main, preview, autoset, mainType, previewType});
    // value_or maps an empty result to "-", which is how the "nothing runs" row is matched.
    QCOMPARE(got.value_or(QStringLiteral("-")), text);
}

void TestBusyWindow::shownWhileARequestRuns_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // Input 2 carries a computer signal, input 4 a video one.
    QTest::newRow("main auto-centering") << "CN2 yC1" << true << "Auto-centering...";
    QTest::newRow("preview reset") << "cn4 yc1" << true << "Reset...";
    QTest::newRow("auto-setting") << "az1" << true << "Auto-setting please wait...";
    // A row that ends its only request shows that the text is not reset on hiding. The text column
    // still expects the last text shown.
    QTest::newRow("done: hidden, text kept") << "CN2 yC1 yC0" << false << "Auto-centering...";
    // Ending the main request while the auto-setting still runs switches the text to the request
    // that remains.
    QTest::newRow("one of two done") << "CN2 az1 yC1 yC0" << true << "Auto-setting please wait...";
    QTest::newRow("all done") << "CN2 az1 yC1 yC0 az0" << false << "Auto-setting please wait...";
}

void TestBusyWindow::shownWhileARequestRuns()
{
    QFETCH(QString, reports);
    // Each row builds its own app, so no request state carries over from one row to the next.
    TestApp app(41);
    // These reports arrive before any of the row's reports and set up the inputs' signals that the
    // comment above describes.
    app.receive("PC2\r\nPR6\r\nPC4\r\nPR0\r\n");
    auto *busy = qobject_cast<TForm_Panel_MSG *>(app.startupWindow("TForm_Panel_MSG"));
    QVERIFY(busy);
    QVERIFY(busy->isHidden());
    // Each report goes in as its own CR LF line, in the row's order. The order matters because a
    // later report can end a request an earlier one started.
    for (const QString &r : reports.split(QLatin1Char(' ')))
        app.receive(r.toStdString() + "\r\n");
    QTEST(busy->isVisible(), "shown");
    QTEST(busy->text(), "text");
    // Showing, retexting and hiding the window write nothing to the device.
    QVERIFY(app.take().empty());
}

void TestBusyWindow::aToolWindowOnTopThatTakesNoFocus()
{
    TestApp app(41);
    QWidget *busy = app.startupWindow("TForm_Panel_MSG");
    QCOMPARE(busy->parentWidget(), app.window.get());
    const Qt::WindowFlags f = busy->windowFlags();
    // Masking keeps only the window-type bits, so Qt::Tool is compared apart from the hint flags
    // checked below.
    QCOMPARE(f & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(f & Qt::WindowStaysOnTopHint);
    QVERIFY(f & Qt::FramelessWindowHint);
    QVERIFY(f & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(busy->testAttribute(Qt::WA_ShowWithoutActivating));
    // The main window must be shown and active first. Otherwise the check that the busy window did
    // not take activation proves nothing.
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    app.window->activateWindow();
    app.receive("yC1\r\n");
    QVERIFY(busy->isVisible());
    QVERIFY(!busy->isActiveWindow());
    // Over the main window's middle.
    QVERIFY(busy->geometry().contains(app.window->geometry().center()));
}

void TestBusyWindow::hiddenWhenTheLinkIsLost_data()
{
    QTest::addColumn<bool>("byDev");
    QTest::newRow("the device is lost") << false;
    QTest::newRow("DEV reported 0") << true;
}

void TestBusyWindow::hiddenWhenTheLinkIsLost()
{
    QFETCH(bool, byDev);
    TestApp app(41);
    QWidget *busy = app.startupWindow("TForm_Panel_MSG");
    app.receive("az1\r\n");
    QVERIFY(busy->isVisible());
    if (byDev) {
        app.receive("DEV0\r\n");
    } else {
        // Two ticks in this state are enough for the driver to drop the connection, and the next
        // line asserts that.
        app.driver().setLinkState(LS_WAIT);  // the polls go unanswered
        app.driver().TimerTick();
        app.driver().TimerTick();
        QVERIFY(!app.driver().Connected());
    }
    QVERIFY(busy->isHidden());
    QCOMPARE(app.driver().AUTOSET(), 1u);  // its end was never reported
    // AUTOSET is still 1, yet further ticks must not bring the window back.
    app.tick(4);
    QVERIFY(busy->isHidden());
}

void TestBusyWindow::otherRoomsShowTheirMessage()
{
    TestApp app(41);
    // room<> returns the same widget as the startup window, so other rooms' messages and the
    // request texts share one window.
    auto *busy = &app.room<TForm_Panel_MSG>();
    QCOMPARE(busy, app.startupWindow("TForm_Panel_MSG"));
    // showMessage shows the text with no request running and bypasses busyText's order.
    busy->showMessage(QStringLiteral("Storing..."));
    QVERIFY(busy->isVisible());
    QCOMPARE(busy->text(), QStringLiteral("Storing..."));
    busy->hideMessage();
    QVERIFY(busy->isHidden());
}

QTEST_MAIN(TestBusyWindow)
#include "tst_busy_window.moc"
