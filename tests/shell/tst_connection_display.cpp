// The connection display: DEV recognises the model and reshapes the window, the
// connection panel and the please-wait panel say where the link stands, a DEV
// that repeats changes nothing, the end of the full query hides the please-wait
// panel (for catalogue models only), and while no model is connected the panel
// blinks and the About picture cycles once a second. While the full dump runs,
// both panels count the registers that came, and say when the device stopped
// sending; none of it writes to the device.
#include "shell/connection_display.h"
#include "support/test_app.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

class TestConnectionDisplay : public QObject {
    Q_OBJECT
private slots:
    void connectionDisplay_data();
    void connectionDisplay();
    void repeatedDevDoesNothing();
    void burstOfModelsReshapesOnceForTheLast_data();
    void burstOfModelsReshapesOnceForTheLast();
    void endOfFullQuery_data();
    void endOfFullQuery();
    void notConnectedBlinkAndAboutPictureCycle();
    void dumpProgress_data();
    void dumpProgress();
};

namespace {

/// "#1" and the first `n` register lines of a VRK610's full dump.
QString dumpStart(int n)
{
    // The VRK610's dump (DEV41) is cut after the "#1" line plus `n` register lines: for n = 0 the
    // result is just "#1\r\n", and for n = 2 it holds "#1" and the first two registers.
    const std::string dump = fullDump(41);
    std::size_t end = dump.find("\r\n") + 2;
    for (int i = 0; i < n; ++i)
        end = dump.find("\r\n", end) + 2;
    return QString::fromStdString(dump.substr(0, end));
}

/// A VRK610's whole dump with EFFBTN 0, so that its end asks nothing of effect key 7.
QString wholeDump()
{
    // dumpProgress() requires that nothing is written to the device, and a dump ending with EB7
    // would make the application ask about effect key 7's memory, so this one line is rewritten.
    return QString::fromStdString(fullDump(41)).replace(QStringLiteral("\r\nEB7\r\n"), QStringLiteral("\r\nEB0\r\n"));
}

/// A step of dumpProgress(): "+ms" moves the clock on and ticks the main timer
/// once; anything else arrives from the device.
QString after(int ms) { return QStringLiteral("+%1").arg(ms); }

}  // namespace

void TestConnectionDisplay::connectionDisplay_data()
{
    // The DEV codes in `devs` arrive in order, one line each; the other columns are the two panel
    // texts, the model index in the shell and whether the shell counts as not connected.
    QTest::addColumn<QList<int>>("devs");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("pleaseWait");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("notConnected");
    const QString nc = QStringLiteral("Device not connected");
    QTest::newRow("start") << QList<int>{} << nc << nc << 0 << true;
    QTest::newRow("VRK610") << QList<int>{41} << QStringLiteral("Device connected")
                            << QStringLiteral("Connecting to Varnel Orla Kiro (VRK610)") << 1 << false;
    QTest::newRow("TBE310") << QList<int>{89} << QStringLiteral("Device connected")
                            << QStringLiteral("Connecting to Brevo (TBE310)") << 13 << false;
    // DEV0 after DEV41 brings back the not-connected texts, but the shell keeps model 1 from the
    // last device it recognised.
    QTest::newRow("lost keeps the model") << QList<int>{41, 0} << nc << nc << 1 << true;
    QTest::newRow("66 is no catalogue model") << QList<int>{66} << nc << nc << 0 << true;
    // 66 on its own leaves the shell at model 0 and not connected; after DEV48 (model 8) it keeps
    // both the model and the connected texts.
    QTest::newRow("66 after a model changes nothing")
        << QList<int>{48, 66} << QStringLiteral("Device connected") << QStringLiteral("Connecting to Tavrin Kiro (TKA302)")
        << 8 << false;
    QTest::newRow("found again") << QList<int>{41, 0, 70} << QStringLiteral("Device connected")
                                 << QStringLiteral("Connecting to Tavrin Orla Kiro (TRK310)") << 11 << false;
}

void TestConnectionDisplay::connectionDisplay()
{
    QFETCH(QList<int>, devs);
    TestApp app;
    for (int dev : devs)
        app.receive("DEV" + std::to_string(dev) + "\r\n");
    QTEST(app.child<QLabel>(QStringLiteral("panelConnection"))->text(), "connection");
    QTEST(app.child<QLabel>(QStringLiteral("labelPleaseWait"))->text(), "pleaseWait");
    QTEST(app.shell().model, "model");
    QTEST(app.shell().notConnected, "notConnected");
    // The panel stays up until the full query is answered.
    QVERIFY(!app.child(QStringLiteral("panelPleaseWait"))->isHidden());
}

void TestConnectionDisplay::repeatedDevDoesNothing()
{
    TestApp app;
    // Three identical DEV41 lines must emit deviceCodeChanged only once.
    QSignalSpy told(&app.room<TConnectionDisplay>(), &TConnectionDisplay::deviceCodeChanged);
    app.receive("DEV41\r\nDEV41\r\nDEV41\r\n");
    QCOMPARE(told.size(), 1);
    // A reshape would write the model's name back into the title, so a title changed by hand that
    // survives another DEV41 shows that no reshape ran.
    app.window->setWindowTitle(QStringLiteral("changed"));
    app.receive("DEV41\r\n");
    QCOMPARE(app.window->windowTitle(), QStringLiteral("changed"));
}

void TestConnectionDisplay::burstOfModelsReshapesOnceForTheLast_data()
{
    QTest::addColumn<QByteArray>("arrival");
    QTest::addColumn<int>("reshapes");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("pleaseWait");
    // These 5 000 lines alternate between 41 and 89 and end on 89, so the one reshape is for the
    // TBE310, model 13.
    QTest::newRow("2 500 flips, last TBE310") << QByteArray("DEV41\r\nDEV89\r\n").repeated(2500) << 1 << 13
                                              << QStringLiteral("Connecting to Brevo (TBE310)");
    // The burst ends on DEV0: nothing is reshaped and the not-connected text shows, yet the model
    // stays 13, the last one recognised.
    QTest::newRow("flips then lost") << QByteArray("DEV41\r\nDEV89\r\n").repeated(10) + "DEV0\r\n" << 0 << 13
                                     << QStringLiteral("Device not connected");
    // The arrival ends on DEV41, so there is a single reshape, for the VRK610 (model 1).
    QTest::newRow("lost then found") << QByteArray("DEV89\r\nDEV0\r\nDEV41\r\n") << 1 << 1
                                     << QStringLiteral("Connecting to Varnel Orla Kiro (VRK610)");
}

// Reshaping builds widgets and pictures: a device flipping DEV in one arrival
// reshapes the window once, for the model it reported last.
void TestConnectionDisplay::burstOfModelsReshapesOnceForTheLast()
{
    QFETCH(QByteArray, arrival);
    TestApp app;
    auto &display = app.room<TConnectionDisplay>();
    // The text goes straight to the driver, not through app.receive(), so the posted reshape has
    // not been delivered yet; sendPostedEvents below delivers only the display's queued calls.
    app.driver().ReceiveText(std::string_view(arrival.constData(), std::size_t(arrival.size())));
    QCOMPARE(display.reshapes(), 0);  // nothing yet: the arrival is not done
    QCoreApplication::sendPostedEvents(&display, QEvent::MetaCall);
    QTEST(display.reshapes(), "reshapes");
    QTEST(app.shell().model, "model");
    QTEST(app.child<QLabel>(QStringLiteral("labelPleaseWait"))->text(), "pleaseWait");
    // A later arrival with the same model changes nothing; another model reshapes again.
    const int before = display.reshapes();
    // DEV48 is a model the display has not shown yet, so this arrival reshapes once more and the
    // shell moves to model 8.
    app.receive("DEV48\r\n");
    QCOMPARE(display.reshapes(), before + 1);
    QCOMPARE(app.shell().model, 8);
}

void TestConnectionDisplay::endOfFullQuery_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<bool>("hiddenAfter");
    // Only a catalogue model hides the please-wait panel at "#0"; DEV66 and DEV0 leave it shown,
    // though queryDone still becomes true for all three.
    QTest::newRow("catalogue model") << 41 << true;
    QTest::newRow("66 accepted by the link only") << 66 << false;
    QTest::newRow("no device") << 0 << false;
}

void TestConnectionDisplay::endOfFullQuery()
{
    QFETCH(int, dev);
    TestApp app;
    QWidget *pleaseWait = app.child(QStringLiteral("panelPleaseWait"));
    // "#1" starts the full query and "#0" ends it, so the panel must still be up between the two.
    app.receive("DEV" + std::to_string(dev) + "\r\n#1\r\n");
    QVERIFY(!pleaseWait->isHidden());
    QVERIFY(!app.shell().queryDone);
    app.receive("#0\r\n");
    QTEST(pleaseWait->isHidden(), "hiddenAfter");
    QVERIFY(app.shell().queryDone);
    // A new dump shows the panel again.
    app.receive("#1\r\n");
    QVERIFY(!pleaseWait->isHidden());
}

void TestConnectionDisplay::notConnectedBlinkAndAboutPictureCycle()
{
    TestApp app;
    auto &display = app.room<TConnectionDisplay>();
    auto *panel = app.child<QLabel>(QStringLiteral("panelConnection"));
    QSignalSpy pictures(&display, &TConnectionDisplay::aboutPictureChanged);
    QStringList texts;
    // Each pass ticks twice, half a second each, so the twelve passes cover twelve seconds; the
    // first half tick must leave the text as it was, and after that the texts alternate between
    // upper and lower case each second.
    for (int i = 0; i < 12; ++i) {
        app.tick();  // half a second: nothing blinks
        const QString half = panel->text();
        app.tick();
        if (i == 0)
            QCOMPARE(half, QStringLiteral("Device not connected"));
        texts << panel->text();
    }
    QCOMPARE(texts.mid(0, 4), (QStringList{QStringLiteral("DEVICE NOT CONNECTED"), QStringLiteral("Device not connected"),
                                           QStringLiteral("DEVICE NOT CONNECTED"), QStringLiteral("Device not connected")}));
    QList<int> seq;
    for (const auto &args : pictures)
        seq << args.at(0).toInt();
    // The About picture advances once a second from 2 up to 11, then wraps round to 1, giving
    // twelve changes for the twelve seconds.
    QCOMPARE(seq, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));

    // DEV45 sets the About picture to 5; three more seconds change neither the picture nor the
    // steady connected text.
    app.receive("DEV45\r\n");
    QCOMPARE(display.aboutPicture(), 5);
    app.tick(6);
    QCOMPARE(panel->text(), QStringLiteral("Device connected"));
    QCOMPARE(display.aboutPicture(), 5);
}

void TestConnectionDisplay::dumpProgress_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("pleaseWait");
    QTest::addColumn<int>("bar");  ///< the progress bar's value, -1: hidden
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("shown");
    // The totals and the stall bound are read from DumpProgress, so the rows follow its constants
    // rather than fixed numbers.
    const int total = DumpProgress::total();
    const int stall = int(DumpProgress::kStallAfter.count());
    const QString dev = QStringLiteral("DEV41\r\n");
    const QString reading = QStringLiteral("Reading the device: %1 of %2");
    const QString status = QStringLiteral("Reading %1 of %2");
    const QString stopped = QStringLiteral("The device stopped sending: %1 of %2 registers missing.");
    const QString nc = QStringLiteral("Device not connected");
    const QString end = QStringLiteral("#0\r\n");

    QTest::newRow("before the dump") << QStringList{dev} << QStringLiteral("Connecting to Varnel Orla Kiro (VRK610)")
                                     << -1 << QStringLiteral("Device connected") << true;
    QTest::newRow("dump begun") << QStringList{dev, dumpStart(0)} << reading.arg(0).arg(total) << 0
                                << status.arg(0).arg(total) << true;
    QTest::newRow("DEV and #1 in one arrival") << QStringList{dev + dumpStart(0)} << reading.arg(0).arg(total) << 0
                                               << status.arg(0).arg(total) << true;
    QTest::newRow("half-way") << QStringList{dev, dumpStart(143)} << reading.arg(143).arg(total) << 143
                              << status.arg(143).arg(total) << true;
    // The five lines of the channel block raise the count by two, not five.
    QTest::newRow("channel blocks count once")
        << QStringList{dev, dumpStart(0), QStringLiteral("PC1\r\nPE1\r\nPC2\r\nPE0\r\nPC0\r\n")}
        << reading.arg(2).arg(total) << 2 << status.arg(2).arg(total) << true;
    // One millisecond short of kStallAfter the progress still reads 143; at kStallAfter it reports
    // the remaining total − 143 registers as missing.
    QTest::newRow("just before the stall bound") << QStringList{dev, dumpStart(143), after(stall - 1)}
                                                 << reading.arg(143).arg(total) << 143 << status.arg(143).arg(total)
                                                 << true;
    QTest::newRow("stopped sending") << QStringList{dev, dumpStart(143), after(stall)}
                                     << stopped.arg(total - 143).arg(total) << 143
                                     << QStringLiteral("Stopped, %1 missing").arg(total - 143) << true;
    // The DEV answer at 2000 ms does not restart the stall clock: the stall is measured from the
    // last dump line, 2000 + (stall − 2000) ms earlier.
    QTest::newRow("answers polls, sends no more of the dump")
        << QStringList{dev, dumpStart(143), after(2000), dev, after(stall - 2000)}
        << stopped.arg(total - 143).arg(total) << 143 << QStringLiteral("Stopped, %1 missing").arg(total - 143)
        << true;
    // The 144th register line alone, sent after the stop, brings back the reading texts with a
    // count of 144.
    QTest::newRow("sends again after the stop")
        << QStringList{dev, dumpStart(143), after(stall), dumpStart(144).mid(dumpStart(143).size())}
        << reading.arg(144).arg(total) << 144 << status.arg(144).arg(total) << true;
    // The whole dump hides both the bar and the panel, and the connection panel goes back to
    // "Device connected", while the hidden label keeps "total of total".
    QTest::newRow("whole dump") << QStringList{dev, wholeDump()}
                                << reading.arg(total).arg(total) << -1 << QStringLiteral("Device connected") << false;
    // "#0" after the stop hides the bar and the panel but leaves the stopped text in the hidden
    // label.
    QTest::newRow("ends after the stop") << QStringList{dev, dumpStart(143), after(stall), end}
                                         << stopped.arg(total - 143).arg(total) << -1
                                         << QStringLiteral("Device connected") << false;
    // DEV0 in the middle of the dump hides the bar, and the stall that follows reports nothing; a
    // dump under DEV66, a model outside the catalogue, shows no progress either.
    QTest::newRow("lost during the dump") << QStringList{dev, dumpStart(143), QStringLiteral("DEV0\r\n"), after(stall)}
                                          << nc << -1 << nc << true;
    QTest::newRow("66 is no catalogue model") << QStringList{QStringLiteral("DEV66\r\n"), dumpStart(2), after(stall)}
                                              << nc << -1 << nc << true;
}

void TestConnectionDisplay::dumpProgress()
{
    QFETCH(QStringList, steps);
    QFETCH(int, bar);
    // The lambda and the loop share one time point through the shared_ptr, so moving `*now` moves
    // the application's clock; it starts at the clock's epoch and only the "+ms" steps advance it.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    TestAppOptions options;
    options.clock = [now] { return *now; };
    TestApp app(std::move(options));
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('+'))) {
            *now += std::chrono::milliseconds(step.mid(1).toInt());
            // Each "+ms" step ticks the main timer exactly once, however many milliseconds it
            // adds, so the stall is judged on the clock and not on the number of ticks.
            app.tick();
        } else {
            app.receive(step.toStdString());
        }
    }
    QTEST(app.child<QLabel>(QStringLiteral("labelPleaseWait"))->text(), "pleaseWait");
    auto *progress = app.child<QProgressBar>(QStringLiteral("progressDeviceReading"));
    // A hidden bar is mapped to −1 so that it can be compared with the `bar` column.
    QCOMPARE(progress->isHidden() ? -1 : progress->value(), bar);
    // The bar's maximum must equal the dump's total even while the bar is hidden.
    QCOMPARE(progress->maximum(), DumpProgress::total());
    QTEST(app.child<QLabel>(QStringLiteral("panelConnection"))->text(), "connection");
    QTEST(!app.child(QStringLiteral("panelPleaseWait"))->isHidden(), "shown");
    // Showing the progress writes nothing to the device.
    QCOMPARE(joined(app.take()), QString());
}

QTEST_MAIN(TestConnectionDisplay)
#include "tst_connection_display.moc"
