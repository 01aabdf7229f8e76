// OSC over loopback UDP: a message reaches the device as the window's click
// does, a subscriber hears the tally, the link and the names, fixed feedback
// destinations too, and a flood of packets good and bad is counted and cut to
// the action rate while the endpoint keeps answering.

#include "remote/osc/osc_codec.h"
#include "remote/osc/osc_endpoint.h"
#include "remote/switcher.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

using namespace varnel;
using namespace varnel::remote;
using test::report;

namespace {

/// A show-control program on this computer: sends and keeps what it hears.
struct Peer {
    Peer() { socket.bind(QHostAddress::LocalHost, 0); }
    void send(quint16 port, const QByteArray &datagram) { socket.writeDatagram(datagram, QHostAddress::LocalHost, port); }
    /// Everything heard until `path` comes (or five seconds pass).
    bool waitFor(const std::string &path)
    {
        return QTest::qWaitFor(
            [&] {
                while (socket.hasPendingDatagrams())
                    for (const OscMessage &m : decodeOsc(socket.receiveDatagram().data()).messages)
                        heard.push_back(m);
                return std::any_of(heard.begin(), heard.end(), [&](const OscMessage &m) { return m.path == path; });
            },
            5000);
    }
    const OscMessage *last(const std::string &path) const
    {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->path == path)
                return &*it;
        return nullptr;
    }
    QUdpSocket socket;
    std::vector<OscMessage> heard;
};

}  // namespace

class TestOscEndpoint : public QObject {
    Q_OBJECT
private slots:
    void messageReachesTheDevice();
    void subscriberHearsTheShow();
    void feedbackDestinationHearsChanges();
    void floodIsCountedAndCut();
    void onlyAllowedSendersAreHeard();
};

void TestOscEndpoint::messageReachesTheDevice()
{
    test::Switcher sw;
    OscEndpoint osc(sw.control, {});
    QCOMPARE(osc.listen(), QString());
    Peer peer;
    peer.send(osc.port(), encodeOsc("/varnel/preview", {oscInt(3)}));
    QVERIFY(QTest::qWaitFor([&] { return !sw.device.sent().empty(); }, 5000));
    QCOMPARE(sw.device.take(), std::vector<std::string>{"3cn"});
    QCOMPARE(osc.taken(), 1);

    peer.send(osc.port(), encodeOsc("/varnel/preview", {oscInt(42)}));  // no such input
    QVERIFY(QTest::qWaitFor([&] { return osc.dropped() == 1; }, 5000));
    QVERIFY(sw.device.take().empty());
}

void TestOscEndpoint::subscriberHearsTheShow()
{
    test::Switcher sw;
    sw.control.show.setNames(app::OperatorNames::defaults());  // as the settings file gives them
    sw.device.receive(report(Reg::ICHM, 2) + report(Reg::ICHP, 4));
    OscEndpoint osc(sw.control, {});
    QCOMPARE(osc.listen(), QString());
    Peer peer;
    peer.send(osc.port(), encodeOsc("/varnel/subscribe"));
    QVERIFY(peer.waitFor("/varnel/name"));
    QVERIFY(peer.waitFor("/varnel/tally/preview"));
    QCOMPARE(peer.last("/varnel/link")->args[0].s, std::string("connected"));
    QCOMPARE(peer.last("/varnel/tally/main")->args[0].i, 2);
    QCOMPARE(peer.last("/varnel/tally/preview")->args[0].i, 4);
    QVERIFY(QTest::qWaitFor([&] {
        peer.waitFor("/varnel/name");
        return std::count_if(peer.heard.begin(), peer.heard.end(),
                             [](const OscMessage &m) { return m.path == "/varnel/name"; }) == 8;
    }, 5000));

    peer.heard.clear();
    sw.device.receive(report(Reg::ICHM, 5));
    QVERIFY(peer.waitFor("/varnel/tally/main"));
    QCOMPARE(peer.last("/varnel/tally/main")->args[0].i, 5);
    QVERIFY(!peer.last("/varnel/tally/preview"));  // only what changed

    app::OperatorNames names = app::OperatorNames::defaults();
    names.inputs[0] = QStringLiteral("Lectern");
    peer.heard.clear();
    sw.control.show.setNames(names);
    QVERIFY(peer.waitFor("/varnel/name"));
    QTest::qWait(50);
    peer.waitFor("/varnel/name");
    QCOMPARE(std::count_if(peer.heard.begin(), peer.heard.end(),
                           [](const OscMessage &m) { return m.path == "/varnel/name"; }),
             1);  // only the renamed input
    QCOMPARE(peer.last("/varnel/name")->args[0].i, 1);
    QCOMPARE(peer.last("/varnel/name")->args[1].s, std::string("Lectern"));

    sw.device.loseDevice();
    QVERIFY(peer.waitFor("/varnel/link"));
    QCOMPARE(peer.last("/varnel/link")->args[0].s, std::string("disconnected"));
}

void TestOscEndpoint::feedbackDestinationHearsChanges()
{
    test::Switcher sw;
    Peer listener;
    OscOptions options;
    options.feedback.push_back({QHostAddress::LocalHost, listener.socket.localPort(), false});
    OscEndpoint osc(sw.control, options);
    QCOMPARE(osc.listen(), QString());
    QVERIFY(listener.waitFor("/varnel/link"));  // everything once, at the start
    sw.device.receive(report(Reg::ICHP, 6));
    QVERIFY(QTest::qWaitFor([&] {
        listener.waitFor("/varnel/tally/preview");
        const OscMessage *m = listener.last("/varnel/tally/preview");
        return m && m->args[0].i == 6;
    }, 5000));
}

void TestOscEndpoint::floodIsCountedAndCut()
{
    test::Switcher sw;
    OscOptions options;
    options.actionsPerSecond = 5;  // a slow machine cannot refill much during the flood
    OscEndpoint osc(sw.control, options);
    QCOMPARE(osc.listen(), QString());
    Peer peer;
    const QByteArray good = encodeOsc("/varnel/preview", {oscInt(2)});
    const QByteArray bad("\x01\x02\x03\x04garbage!", 12);
    for (int i = 0; i < 10000; ++i) {
        peer.send(osc.port(), i % 2 ? good : bad);
        if (i % 20 == 0)
            QCoreApplication::processEvents();  // the kernel's buffer holds only so much
    }
    // Five thousand malformed, and all but a few of the good ones over the rate.
    QVERIFY2(QTest::qWaitFor([&] { return osc.dropped() >= 9000; }, 10000), qPrintable(QString::number(osc.dropped())));
    const std::size_t written = sw.device.take().size();
    QVERIFY2(written >= 5 && written < 50, qPrintable(QString::number(written)));

    // Still answering.
    QTest::qWait(1100);
    peer.send(osc.port(), encodeOsc("/varnel/main", {oscInt(1)}));
    QVERIFY(QTest::qWaitFor([&] {
        const auto s = sw.device.sent();
        return std::find(s.begin(), s.end(), std::string("1CN")) != s.end();
    }, 5000));
}

void TestOscEndpoint::onlyAllowedSendersAreHeard()
{
    // Listening on the network: what comes from elsewhere is heard only from
    // the named senders (tests send from this computer only, so the datagrams
    // are handed in as the socket would).
    test::Switcher sw;
    OscOptions options;
    options.allowedSenders = {QHostAddress(QStringLiteral("10.0.0.7")), QHostAddress(QStringLiteral("fd00::7"))};
    OscEndpoint osc(sw.control, options);
    const QByteArray preview = encodeOsc("/varnel/preview", {oscInt(2)});
    struct Row {
        const char *sender;
        bool heard;
    };
    const Row rows[] = {
        {"10.0.0.9", false},
        {"10.0.0.7", true},
        {"::ffff:10.0.0.7", true},  // the same sender as an IPv4-mapped address
        {"fd00::8", false},
        {"fd00::7", true},
        {"127.0.0.1", true},  // this computer always is
        {"192.168.0.7", false},
    };
    int dropped = 0;
    for (const Row &r : rows) {
        osc.heard(preview, QHostAddress(QString::fromLatin1(r.sender)), 9000);
        dropped += r.heard ? 0 : 1;
        QCOMPARE(osc.dropped(), dropped);
        QCOMPARE(sw.device.take(), r.heard ? std::vector<std::string>{"2cn"} : std::vector<std::string>{});
    }
}

QTEST_GUILESS_MAIN(TestOscEndpoint)
#include "osc_endpoint_test.moc"
