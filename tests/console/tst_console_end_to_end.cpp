// The service console and the device identity against the simulated device, in
// real time over TCP on 127.0.0.1. The device reports a newer register set and
// firmware 1.09: the update notice and the device version show. Ctrl+Insert
// opens the console once the pointer has passed over the status bar; in mode 3
// "3cn" and Enter reach the device as exactly "3cn" and its report shows as
// "cn3 | cn | 3 | 011 | 3"; a three-line file played at 500 ms arrives as three
// writes about 500 ms apart. During a picture transfer nothing of the console
// reaches the device between "6LM" and the end record; the player's line waits
// and leaves after it. About 20 s, most of it the link's own probing.
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "console/command_buttons.h"
#include "console/form_debug2007.h"
#include "console/interval_dial.h"
#include "console/player_panel.h"
#include "console/received_grid.h"
#include "console/send_box.h"
#include "device/link/qt_link.h"
#include "device/transfer/queued_transfer_driver.h"
#include "device/transfer/thread_frame_raw.h"
#include "support/dump_watch.h"
#include "support/test_app.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::console;

namespace {

/// What reached the device, piece by piece, with the time it arrived.
struct DeviceInput {
    QElapsedTimer clock;
    std::vector<std::pair<qint64, QByteArray>> pieces;

    std::size_t mark() const { return pieces.size(); }
    /// Everything that arrived since `from`, polls ("?") left out.
    QByteArray since(std::size_t from) const
    {
        QByteArray all;
        for (std::size_t i = from; i < pieces.size(); ++i)
            all += pieces[i].second;
        return all.replace("?", "");
    }
    /// When the piece holding `text` arrived (after `from`), or -1.
    qint64 arrival(const QByteArray &text, std::size_t from) const
    {
        for (std::size_t i = from; i < pieces.size(); ++i)
            if (pieces[i].second.contains(text))
                return pieces[i].first;
        return -1;
    }
};

QImage noisyPicture()
{
    QImage img(160, 100, logos::kWorkFormat);
    std::uint32_t seed = 7;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            img.setPixel(x, y, seed >> 8);
        }
    return img;
}

}  // namespace

class TestConsoleEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void consoleAndIdentityAgainstTheDevice();
};

void TestConsoleEndToEnd::consoleAndIdentityAgainstTheDevice()
{
    sim::ModelProfile profile = *sim::findModel("VRK610");
    profile.protocol = 14;
    profile.firmware = 0x0109;
    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    sim::SimHost device(profile, options);
    DeviceInput input;
    input.clock.start();
    device.onTraffic = [&input](const QString &, bool incoming, const QByteArray &bytes) {
        if (incoming)
            input.pieces.emplace_back(input.clock.elapsed(), bytes);
    };
    QString error;
    if (!device.start(&error))
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + error));

    test::TestAppOptions appOptions;
    appOptions.driver = makeQtDriver();
    test::TestApp app(std::move(appOptions));
    TForm_Main_VarnelOrla &window = *app.window;
    auto &console = app.room<TForm_Debug2007>();
    QTemporaryDir folder;
    console.setDataFolder(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TVRK_610_d &d = window.VRK_610_d1();
    test::DumpWatch dump(app.hub());
    d.setIpRemoteAddress("127.0.0.1");
    d.setIpRemotePort(device.tcpPort());
    d.setConType(tConnectionType::CON_TCP);
    QTRY_VERIFY_WITH_TIMEOUT(!window.shell().notConnected, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(dump.ended(), 15000);

    // --- identity: a newer register set, firmware 1.09 -------------------------------
    QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QWidget *>(QStringLiteral("panelUpdateNotice"))->isHidden(), 15000);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labelUpdateNotice"))->text(),
             QStringLiteral("       New Remote Control Software available, download update recommended !"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("panelDeviceVersion"))->text(),
             QStringLiteral("Device Version : 1.09"));

    // --- Ctrl+Insert opens the console once the pointer has been over the status bar ---
    QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(console.isHidden());
    QTest::mouseMove(window.statusBar());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window.statusBar(), &enter);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
    QTRY_VERIFY(console.isVisible());

    // --- mode 3: the line goes out on Enter, exactly as typed ------------------------------
    QCOMPARE(console.sendMode(), SendMode::OnEnter);
    std::size_t from = input.mark();
    QTest::keyClicks(console.sendBox(), QStringLiteral("3cn"));
    QTest::keyClick(console.sendBox(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(input.since(from), QByteArray("3cn"), 15000);
    auto lastRow = [&console] {
        QStringList cells;
        const int row = int(console.traffic().rowCount()) - 1;
        for (int c = TReceivedModel::Received; c <= TReceivedModel::Hex; ++c)
            cells << console.model()->cell(row, c);
        return cells.join(QStringLiteral(" | "));
    };
    QTRY_COMPARE_WITH_TIMEOUT(lastRow(), QStringLiteral("cn3 | cn | 3 | 011 | 3"), 15000);

    // --- the player: three lines at 500 ms -------------------------------------------------
    QFile file(folder.filePath(QStringLiteral("three.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1PC\n2PC\n3PC\n");
    file.close();
    QVERIFY(console.openPlayer(file.fileName()));
    emit console.player()->dial()->positionChosen(1);
    from = input.mark();
    QTest::mouseClick(console.player()->playButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!console.player(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(input.since(from), QByteArray("1PC2PC3PC"), 15000);
    const qint64 t1 = input.arrival("1PC", from), t2 = input.arrival("2PC", from), t3 = input.arrival("3PC", from);
    qInfo("player writes arrived %lld and %lld ms apart", t2 - t1, t3 - t2);
    for (qint64 gap : {t2 - t1, t3 - t2})
        QVERIFY2(gap >= 400 && gap <= 800, qPrintable(QString::number(gap)));

    // --- a picture transfer: nothing of the console in between ------------------------------
    app.prompter->textAnswers = {QStringLiteral("Input 9"), QStringLiteral("9cn")};
    emit console.commandButtons()->button(0)->customContextMenuRequested(QPoint());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("4PC\n");
    file.close();
    QVERIFY(console.openPlayer(file.fileName()));
    emit console.player()->dial()->positionChosen(0);  // 1 ms: due during the transfer

    logos::WorkPicture picture;
    picture.image = noisyPicture();
    logos::DirectTransferDriver direct(app.hub());
    logos::QueuedTransferDriver queued(direct);
    logos::TThreadFrameRaw worker;
    worker.setDriver(&queued);
    worker.SetStepOnArrival(true);
    worker.setWorkPicture(&picture);
    worker.setKindCode(logos::kKindStillLogo);
    worker.setSlotIndex(1);
    worker.Run();
    worker.PrepareTransfer();
    from = input.mark();
    worker.StartTransfer();
    bool injected = false;
    QElapsedTimer spent;
    spent.start();
    while (!worker.IsDone() && spent.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!injected && d.ConMode() == tConnectionMode::MODE_RAW && input.since(from).startsWith("6LM")) {
            injected = true;
            QTest::keyClicks(console.sendBox(), QStringLiteral("7HP"));
            QTest::keyClick(console.sendBox(), Qt::Key_Return);
            QTest::mouseClick(console.commandButtons()->button(0), Qt::LeftButton);
            QTest::mouseClick(console.player()->playButton(), Qt::LeftButton);
        }
    }
    QVERIFY(worker.IsDone());
    QCOMPARE(QString::fromStdString(worker.ResultText()), QString());
    worker.Terminate();
    QVERIFY2(injected, "the console never saw the link in raw mode");
    QCOMPARE(console.statusBar()->currentMessage(), QString::fromUtf8(TForm_Debug2007::kHeldNote));
    // The player's line waited for the link and leaves after the transfer.
    QTRY_VERIFY_WITH_TIMEOUT(!console.player(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(input.since(from).contains("4PC"), 15000);

    const QByteArray sent = input.since(from);
    QVERIFY(sent.startsWith("6LM"));
    const QRegularExpressionMatch end =
        QRegularExpression(QStringLiteral(":[0-9A-F]{6}01[0-9A-F]{2}\r\n")).match(QString::fromLatin1(sent));
    QVERIFY(end.hasMatch());
    const QByteArray transfer = sent.mid(3, end.capturedEnd() - 3);
    QVERIFY(transfer.size() > 1000);
    const auto stranger = std::find_if(transfer.begin(), transfer.end(), [](char c) {
        return c != ':' && c != '\r' && c != '\n' && !QByteArrayView("0123456789ABCDEF").contains(c);
    });
    QVERIFY2(stranger == transfer.end(),
             qPrintable(QStringLiteral("not a transfer record: %1")
                            .arg(QString::fromLatin1(transfer.mid(std::max<qsizetype>(0, stranger - transfer.begin() - 40), 80)))));
    const QByteArray after = sent.mid(end.capturedEnd());
    QVERIFY(after.contains("4PC"));
    // Refused keys and buttons were refused, not kept for later.
    QVERIFY(!sent.contains("7HP"));
    QVERIFY(!sent.contains("9cn"));
}

QTEST_MAIN(TestConsoleEndToEnd)
#include "tst_console_end_to_end.moc"
