// Tally out over UDP and TCP: each display in its own packet when it changes and
// again on every repeat, and a TCP receiver that drops and comes back is found
// again without holding anything else up.

#include "remote/switcher.h"
#include "remote/tally/tally_sender.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

using namespace varnel;
using namespace varnel::remote;
using namespace std::chrono_literals;
using test::report;

namespace {

/// The display index and control word of a packet.
struct Seen {
    int index;
    int control;
};

// Reads two little-endian 16-bit values at byte offsets 6 and 8. For example, bytes D4 00 at
// offset 8 give a control of 0xD4.
Seen seen(const QByteArray &packet)
{
    auto u16 = [&](int at) { return quint8(packet[at]) | quint8(packet[at + 1]) << 8; };
    return {u16(6), u16(8)};
}

struct UdpReceiver {
    // Port 0 lets the system choose a free port, which the tests pass to the sender through
    // localPort().
    UdpReceiver() { socket.bind(QHostAddress::LocalHost, 0); }
    // Drains every datagram already queued, returning an empty list when none are waiting.
    QList<QByteArray> take()
    {
        QList<QByteArray> packets;
        while (socket.hasPendingDatagrams())
            packets.append(socket.receiveDatagram().data());
        return packets;
    }
    QUdpSocket socket;
};

}  // namespace

class TestTallySender : public QObject {
    Q_OBJECT
private slots:
    void sendsEachDisplayAndRepeats();
    void sendsOnlyWhatChanged();
    void tcpReceiverThatDropsIsFoundAgain();
    void destinationsAreRead();
};

void TestTallySender::sendsEachDisplayAndRepeats()
{
    test::Switcher sw;
    sw.device.receive(report(Reg::ICHM, 2) + report(Reg::ICHP, 4));
    UdpReceiver receiver;
    TallyOptions options;
    options.repeat = 100ms;
    // Each destination is an address, a port and a flag that chooses TCP over UDP.
    TallySender sender(sw.control.show, {{QHostAddress::LocalHost, receiver.socket.localPort(), false}}, options);

    QList<QByteArray> packets;
    QVERIFY(QTest::qWaitFor([&] { packets += receiver.take(); return packets.size() >= 16; }, 5000));
    // The first eight: one per input, at once; the next eight: the repeat.
    for (int round = 0; round < 2; ++round)
        for (int n = 1; n <= 8; ++n) {
            const Seen s = seen(packets[round * 8 + n - 1]);
            QCOMPARE(s.index, n - 1);
            // Display indexes are 0-based, and only the main input 2 and the preview input 4 carry
            // words other than 0xC0.
            QCOMPARE(s.control, n == 2 ? 0xD4 : n == 4 ? 0xCA : 0xC0);
        }
}

void TestTallySender::sendsOnlyWhatChanged()
{
    test::Switcher sw;
    sw.device.receive(report(Reg::ICHM, 2) + report(Reg::ICHP, 4));
    UdpReceiver receiver;
    TallyOptions options;
    // An hour between repeats, so any packet after the first round comes from a change and not
    // from a repeat.
    options.repeat = 1h;
    options.indexOffset = 100;
    TallySender sender(sw.control.show, {{QHostAddress::LocalHost, receiver.socket.localPort(), false}}, options);
    QList<QByteArray> packets;
    QVERIFY(QTest::qWaitFor([&] { packets += receiver.take(); return packets.size() >= 8; }, 5000));

    sw.device.receive(report(Reg::ICHP, 5));  // preview leaves 4 for 5
    packets.clear();
    QVERIFY(QTest::qWaitFor([&] { packets += receiver.take(); return packets.size() >= 2; }, 5000));
    // Waits a little longer so that any extra packet would be counted and fail the exact
    // comparison with 2.
    QTest::qWait(100);
    packets += receiver.take();
    QCOMPARE(packets.size(), 2);
    // Index 100 plus 3 is input 4, which leaves preview; index 100 plus 4 is input 5, which takes
    // it.
    QCOMPARE(seen(packets[0]).index, 103);
    QCOMPARE(seen(packets[0]).control, 0xC0);
    QCOMPARE(seen(packets[1]).index, 104);
    QCOMPARE(seen(packets[1]).control, 0xCA);
}

void TestTallySender::tcpReceiverThatDropsIsFoundAgain()
{
    test::Switcher sw;
    sw.device.receive(report(Reg::ICHM, 1));
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    const quint16 port = receiver.serverPort();
    UdpReceiver alongside;  // a UDP destination keeps getting its packets meanwhile
    TallyOptions options;
    options.repeat = 100ms;
    options.reconnect = 100ms;
    TallySender sender(sw.control.show,
                       {{QHostAddress::LocalHost, port, true}, {QHostAddress::LocalHost, alongside.socket.localPort(), false}},
                       options);

    QVERIFY(receiver.waitForNewConnection(5000));
    QTcpSocket *first = receiver.nextPendingConnection();
    QByteArray stream;
    // Waits for 8 * 19 bytes, enough for a first round of eight displays, before checking how the
    // stream starts.
    QVERIFY(QTest::qWaitFor([&] { stream += first->readAll(); return stream.size() >= 8 * 19; }, 5000));
    QVERIFY(stream.startsWith(QByteArray("\xFE\x02", 2)));

    // The receiver goes away altogether, and comes back on the same port.
    first->abort();
    receiver.close();
    alongside.take();
    QList<QByteArray> meanwhile;
    // Sixteen more UDP packets, two rounds at the 100 ms repeat, show that the missing TCP
    // receiver holds nothing up.
    QVERIFY(QTest::qWaitFor([&] { meanwhile += alongside.take(); return meanwhile.size() >= 16; }, 5000));
    // Listens again on the same port; the sender must reconnect on its own, as reconnect is set to
    // 100 ms.
    QVERIFY(receiver.listen(QHostAddress::LocalHost, port));
    QVERIFY(QTest::qWaitFor([&] { return receiver.hasPendingConnections(); }, 5000));
    QTcpSocket *again = receiver.nextPendingConnection();
    QByteArray more;
    QVERIFY(QTest::qWaitFor([&] { more += again->readAll(); return more.size() >= 8 * 19; }, 5000));
    QVERIFY(more.startsWith(QByteArray("\xFE\x02", 2)));
}

void TestTallySender::destinationsAreRead()
{
    QCOMPARE(tallyDestination(QStringLiteral("127.0.0.1:9000"))->port, quint16(9000));
    QCOMPARE(tallyDestination(QStringLiteral("[::1]:9000"))->address, QHostAddress(QStringLiteral("::1")));
    QVERIFY(tallyDestination(QStringLiteral("127.0.0.1:9000"), true)->tcp);
    // Each of these is refused: no port, port 0, a port above 65535, a host name, an empty host
    // and a non-numeric port.
    for (const char *bad : {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", "host.example:9000", ":9000", "1.2.3.4:x"})
        QVERIFY2(!tallyDestination(QString::fromLatin1(bad)), bad);
}

QTEST_GUILESS_MAIN(TestTallySender)
#include "tally_sender_test.moc"
