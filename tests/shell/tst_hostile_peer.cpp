// The whole application over its real TCP link against a peer that behaves as
// no device should: 20 MB without a line end, binary garbage with zero bytes,
// 200 000 report lines (in and out of range, overlong digits, unknown codes),
// 200 connections closed as soon as accepted, odd DEV answers, a dump that
// never ends, silence after a dump, then refused connections. The application
// stays alive and bounded, finds a well-behaved device afterwards (probe, dump,
// polls) and closes cleanly. Runs in real time (about a minute); the memory and
// CPU figures of the same scenario come from the hostile_peer_timing program.
#include "sim_host.h"
#include "sim_models.h"

#include "device/link/qt_link.h"
#include "support/hostile_peer.h"
#include "support/test_app.h"

#include <QSignalSpy>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

class TestHostilePeer : public QObject {
    Q_OBJECT
private slots:
    void survivesAndFindsADeviceAgain();
};

void TestHostilePeer::survivesAndFindsADeviceAgain()
{
    HostilePeer peer;
    if (!peer.listening())
        QSKIP("cannot listen on 127.0.0.1");
    TestAppOptions options;
    options.driver = makeQtDriver();
    TestApp app(std::move(options));
    TVRK_610_d &d = app.driver();
    d.setIpRemoteAddress("127.0.0.1");
    d.setIpRemotePort(peer.port());
    auto reconnect = [&d] {
        d.setConType(tConnectionType::CON_NONE);
        d.setConType(tConnectionType::CON_TCP);
    };

    const HostilePeer::Mode modes[] = {HostilePeer::Flood,  HostilePeer::Garbage,       HostilePeer::ManyReports,
                                       HostilePeer::OddDev, HostilePeer::DumpNeverEnds, HostilePeer::SilentAfterDump};
    for (HostilePeer::Mode mode : modes) {
        peer.mode = mode;
        const int before = peer.accepts;
        reconnect();
        QTRY_VERIFY_WITH_TIMEOUT(peer.accepts > before, 15000);
        QTest::qWait(mode == HostilePeer::DumpNeverEnds || mode == HostilePeer::SilentAfterDump ? 9000 : 2500);
        QVERIFY2(d.RecBuffer().size() <= std::size_t(TVRK_610_d::kRecBufferKeep), "unbounded receive buffer");
    }
    // An odd DEV never made the device found; a dump that never ended did not hang the link.
    QCOMPARE(app.shell().model, 1);  // the two dump peers said DEV41
    peer.mode = HostilePeer::AcceptClose;
    for (int i = 0; i < 200; ++i) {
        const int before = peer.accepts;
        reconnect();
        QTRY_VERIFY_WITH_TIMEOUT(peer.accepts > before, 15000);
    }
    const quint16 port = peer.port();
    peer.refuse();
    reconnect();
    QTest::qWait(3000);  // refused connections, retried at each tick

    // A well-behaved device on the same address: found, dumped, polled.
    sim::SimHost::Options simOptions;
    simOptions.tcp = true;
    simOptions.tcpPort = port;
    sim::SimHost device(*sim::findModel("TBE310"), simOptions);
    QString error;
    QVERIFY2(device.start(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(app.shell().model, 13, 20000);
    QVERIFY(!app.shell().notConnected);
    QTRY_VERIFY_WITH_TIMEOUT(app.child(QStringLiteral("panelPleaseWait"))->isHidden(), 15000);
    // Polled, and every poll answered: still connected after two of them.
    int polls = 0;
    auto counting = app.hub().subscribe(Event::OnSentString, [&polls](TVRK_610_d &sender, int) {
        polls += sender.sentString() == "?";
    });
    QTRY_VERIFY_WITH_TIMEOUT(polls >= 2, 15000);
    QVERIFY(d.Connected());
    QCOMPARE(app.shell().model, 13);

    QSignalSpy closed(app.window.get(), &TForm_Main_VarnelOrla::closed);
    app.window->show();
    QVERIFY(app.window->close());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(d.ConType(), tConnectionType::CON_NONE);
}

QTEST_MAIN(TestHostilePeer)
#include "tst_hostile_peer.moc"
