// The Qt transports on real loopback sockets and a real pseudo-terminal pair:
// what reaches the device, what reaches the driver, and how failures close and
// reopen the link. The driver runs in raw mode, so every arrival is collected as
// it came; supervision ticks are called by hand.
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"

#include <QTemporaryFile>

#include <grp.h>
#include <unistd.h>
#include "device/link/serial_transport.h"
#include "device/link/tcp_transport.h"
#include "device/link/udp_transport.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace varnel;

namespace {

/// The driver with the Qt link, in raw mode, collecting every arrival.
struct RawDriver {
    // Owns the driver. The handlers installed below capture this, so a RawDriver must stay where
    // it was built for as long as they can fire.
    std::unique_ptr<TVRK_610_d> driver = makeQtDriver();
    // The concatenation of every raw arrival, in order; tests compare it whole, such as "last
    // words\r\n" followed by "DEV41\r\n" after a reconnect.
    QByteArray collected;
    // The size of each arrival in turn, so a test can check the cap per arrival and not just the
    // total.
    std::vector<qsizetype> pieces;
    // Every link-error message in the order shown, so a test can count how often a failure was
    // reported.
    std::vector<std::string> failures;

    RawDriver()
    {
        // Each OnRecString event takes the pending raw text out of the driver and records one
        // piece, so pieces.size() counts arrivals.
        driver->setHandler(Event::OnRecString, [this](TVRK_610_d &d, int) {
            const std::string text = d.TakeRawString();
            collected.append(text.data(), qsizetype(text.size()));
            pieces.push_back(qsizetype(text.size()));
        });
        driver->setLinkErrorHandler([this](TVRK_610_d &, const std::string &m) { failures.push_back(m); });
    }
    /// Chooses the link, enters raw mode (which leaves the supervision in state 5)
    /// and stops the real timer: the test ticks by hand.
    void choose(tConnectionType type)
    {
        // Choosing the type starts opening the link at once: tests check TcpOpening or isOpen
        // right after choose().
        driver->setConType(type);
        driver->setConMode(tConnectionMode::MODE_RAW);
        // With the real timer off, reconnects and reopens happen only when a test calls TimerTick.
        // This is what lets the tests wait 300 ms and see that nothing was retried.
        driver->timer().setEnabled(false);
    }
    // Gives the transport behind a connection type, so tests can check isOpen or, for TCP, shorten
    // the connect timeout.
    LinkTransport &link(tConnectionType type) { return *driver->transport(type); }
};

/// Waits for `n` bytes on a socket.
QByteArray readExactly(QAbstractSocket &s, qsizetype n)
{
    QByteArray got;
    // Five seconds at most, so a missing answer makes the comparison fail instead of hanging the
    // test.
    QDeadlineTimer deadline(5000);
    while (got.size() < n && !deadline.hasExpired()) {
        // qWait runs the event loop, which the socket needs in order to take in more bytes.
        if (s.bytesAvailable() == 0)
            QTest::qWait(5);
        // readAll may return more than n bytes. A caller comparing against n bytes therefore also
        // catches any extra bytes that came with them.
        got += s.readAll();
    }
    return got;
}

// Waits up to five seconds for a datagram and then reads whatever is pending, so a missing
// datagram shows up as a failed comparison rather than a hang.
QNetworkDatagram nextDatagram(QUdpSocket &s)
{
    QDeadlineTimer deadline(5000);
    while (!s.hasPendingDatagrams() && !deadline.hasExpired())
        QTest::qWait(5);
    return s.receiveDatagram();
}

/// A pseudo-terminal pair: the driver opens the slave by its path, the test
/// plays the device on the master, read by a thread so writes never block.
class Pty {
public:
    Pty()
    {
        char name[128] = {};
        // On failure path stays empty and no reader thread is started, so ok() reports false and
        // the test stops at its QVERIFY.
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        path = name;
        // Reads the master continuously, so the driver's writes to the slave never fill the
        // terminal buffer and block.
        m_reader = std::thread([this] { readLoop(); });
    }
    ~Pty()
    {
        // Stops the reader and closes the master before the slave. hangUp is safe to reach twice
        // because it marks the master closed.
        hangUp();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    /// The device side goes away (as an unplugged adapter).
    void hangUp()
    {
        // The reader polls with a 20 ms timeout, so it sees the flag and leaves its loop within
        // about that time.
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
        if (m_master >= 0)
            ::close(m_master);
        // Marks the master closed, so the destructor's second hangUp neither closes it again nor
        // joins a finished thread.
        m_master = -1;
    }
    bool ok() const { return !path.isEmpty(); }
    // Requires the whole buffer to go out in one write call; a short write fails the test.
    void send(const QByteArray &bytes) const { QCOMPARE_EQ(::write(m_master, bytes.constData(), size_t(bytes.size())), bytes.size()); }
    QByteArray received() const
    {
        // The reader thread appends under the same mutex, so the copy is taken whole.
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    /// The slave's settings, as the driver left them.
    termios settings() const
    {
        // Zeroed first, so if tcgetattr fails the speed and flag checks see zeros and fail.
        termios t{};
        ::tcgetattr(m_master, &t);  // on the master, this reads the slave's side
        return t;
    }

    QString path;

private:
    void readLoop()
    {
        char buffer[4096];
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            // A poll timeout of 20 ms bounds how long stop() waits. Only POLLIN leads to a read.
            if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0) {
                    std::lock_guard lock(m_mutex);
                    m_received.append(buffer, n);
                }
            } else if (p.revents & (POLLHUP | POLLERR)) {
                // After a hang-up, poll may return at once on every call; the short sleep keeps
                // the loop from spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    int m_master = -1;
    int m_slave = -1;
    std::thread m_reader;
    // Atomic because the test thread writes it and the reader thread reads it.
    std::atomic<bool> m_stop{false};
    // Mutable so the const received() can lock it.
    mutable std::mutex m_mutex;
    QByteArray m_received;
};

}  // namespace

// Each test builds its own RawDriver and its own device end on loopback or a pseudo-terminal. The
// tests share no state.
class LinkTransportTest : public QObject {
    Q_OBJECT

private slots:
    // --- TCP -------------------------------------------------------------------
    void tcpCarriesBothWaysAndEndsTextAtZero()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        RawDriver d;
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(server.serverPort());
        d.choose(tConnectionType::CON_TCP);
        // The connect is asynchronous: opening is reported until the device side accepts.
        QVERIFY(d.driver->TcpOpening());
        QTRY_VERIFY(server.hasPendingConnections());
        std::unique_ptr<QTcpSocket> device(server.nextPendingConnection());
        QTRY_VERIFY(!d.driver->TcpOpening());
        QVERIFY(d.link(tConnectionType::CON_TCP).isOpen());

        d.driver->SendRaw("6LM");
        QCOMPARE(readExactly(*device, 3), QByteArray("6LM"));

        // The arrival holds a zero byte. TCP text ends there, so only "CN3" is delivered and
        // "cn5\r\n" after the zero is dropped.
        device->write(QByteArray("CN3\0cn5\r\n", 9));
        QTRY_COMPARE(d.collected, QByteArray("CN3"));

        // Big arrivals come in pieces of at most 8192 bytes, none lost.
        d.collected.clear();
        d.pieces.clear();
        // 9000 bytes must come out in pieces no larger than 8192, for example 8192 then 808, with
        // the total intact.
        device->write(QByteArray(9000, 'a'));
        QTRY_COMPARE(d.collected.size(), 9000);
        QVERIFY(*std::max_element(d.pieces.begin(), d.pieces.end()) <= 8192);
    }

    void tcpClosedByTheDeviceReconnectsAtTheNextTick()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        RawDriver d;
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(server.serverPort());
        d.choose(tConnectionType::CON_TCP);
        QTRY_VERIFY(server.hasPendingConnections());
        std::unique_ptr<QTcpSocket> device(server.nextPendingConnection());
        QTRY_VERIFY(d.link(tConnectionType::CON_TCP).isOpen());
        QCOMPARE(d.driver->LinkState(), LS_POLL);

        // Bytes sent just before the close must still reach the driver before it marks the link
        // closed.
        device->write("last words\r\n");
        device->disconnectFromHost();  // the device reboots
        QTRY_VERIFY(!d.link(tConnectionType::CON_TCP).isOpen());
        QCOMPARE(d.collected, QByteArray("last words\r\n"));
        QCOMPARE(d.driver->LinkState(), LS_IDLE);
        // The 300 ms wait shows that a closed link is not reopened on its own; only the tick
        // reconnects.
        QTest::qWait(300);
        QVERIFY(!server.hasPendingConnections());  // no reconnect before the tick
        QVERIFY(!d.driver->TcpOpening());

        d.driver->TimerTick();
        QTRY_VERIFY(server.hasPendingConnections());
        std::unique_ptr<QTcpSocket> again(server.nextPendingConnection());
        again->write("DEV41\r\n");
        QTRY_COMPARE(d.collected, QByteArray("last words\r\nDEV41\r\n"));
    }

    void tcpRefusedConnectionWaitsForTheTick()
    {
        // The listener is closed when this scope ends, so connects to the freed port are refused.
        quint16 deadPort = 0;
        {
            QTcpServer probe;  // a port nobody listens on any more
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            deadPort = probe.serverPort();
        }
        RawDriver d;
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(deadPort);
        d.choose(tConnectionType::CON_TCP);
        QTRY_VERIFY(!d.driver->TcpOpening());
        QTest::qWait(300);
        // A refused connect ends the opening, and nothing retries until the tick.
        QVERIFY(!d.driver->TcpOpening());  // no reconnect storm
        QVERIFY(d.failures.empty());      // refusals are not shown

        // The tick starts a new attempt, which is refused again and ends the same way.
        d.driver->TimerTick();
        QVERIFY(d.driver->TcpOpening());
        QTRY_VERIFY(!d.driver->TcpOpening());
    }

    void tcpConnectThatHangsIsGivenUpAndRetriedAtTheTick()
    {
        // A listener whose queue is full drops further connects unanswered, as an
        // absent host would.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0);
        // A backlog of zero with one connection already queued leaves no room, so the driver's
        // connect gets no answer.
        QVERIFY(::listen(listener, 0) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        QTcpSocket filler;  // never accepted: the queue is full
        filler.connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
        QVERIFY(filler.waitForConnected(2000));

        RawDriver d;
        // Shortens the connect timeout to 300 ms, so the hang is given up within the test's wait.
        static_cast<TcpTransport &>(d.link(tConnectionType::CON_TCP)).setConnectTimeout(300);
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(ntohs(address.sin_port));
        d.choose(tConnectionType::CON_TCP);
        QVERIFY(d.driver->TcpOpening());
        // At 150 ms, half the timeout, the connect must still be pending.
        QTest::qWait(150);
        QVERIFY(d.driver->TcpOpening());  // still waiting for an answer
        QTRY_VERIFY(!d.driver->TcpOpening());
        QVERIFY(!d.link(tConnectionType::CON_TCP).isOpen());
        d.driver->TimerTick();
        QVERIFY(d.driver->TcpOpening());
        ::close(listener);
    }

    void tcpWritesOutQueuedBytesBeforeClosingAndRefusesOversizedWrites()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        RawDriver d;
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(server.serverPort());
        d.choose(tConnectionType::CON_TCP);
        QTRY_VERIFY(server.hasPendingConnections());
        std::unique_ptr<QTcpSocket> device(server.nextPendingConnection());
        QTRY_VERIFY(d.link(tConnectionType::CON_TCP).isOpen());

        // One byte over the 8192 limit, so this write is refused whole. None of its 'y' bytes may
        // reach the device.
        d.driver->SendRaw(std::string(8193, 'y'));  // longer than one write may be
        const std::string record(8192, 'x');
        d.driver->SendRaw(record);
        // Closing right after queuing checks that queued bytes are written out before the socket
        // closes.
        d.driver->setConType(tConnectionType::CON_NONE);  // before the event loop ran
        QCOMPARE(readExactly(*device, 8192), QByteArray::fromStdString(record));
        QTRY_COMPARE(device->state(), QAbstractSocket::UnconnectedState);
        // Nothing after the record: this proves the oversized write sent no bytes.
        QCOMPARE(device->readAll(), QByteArray());
    }

    // --- UDP -------------------------------------------------------------------
    void udpAcceptsOnlyTheDevicesAddressAndPort()
    {
        QUdpSocket device, stranger;
        QVERIFY(device.bind(QHostAddress::LocalHost, 0));
        QVERIFY(stranger.bind(QHostAddress::LocalHost, 0));
        RawDriver d;
        // Local port 0 lets the system pick the driver's port. The test learns it from the first
        // datagram.
        d.driver->setIpLocalPort(0);
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(device.localPort());
        d.choose(tConnectionType::CON_UDP);
        QVERIFY(d.link(tConnectionType::CON_UDP).isOpen());

        d.driver->SendRaw("?");
        const QNetworkDatagram probe = nextDatagram(device);
        QCOMPARE(probe.data(), QByteArray("?"));
        const quint16 driverPort = quint16(probe.senderPort());

        // The driver's socket is dual-stack: it sees the device as ::ffff:127.0.0.1.
        stranger.writeDatagram("XX\r\n", QHostAddress::LocalHost, driverPort);
        // Gives the stranger's datagram time to arrive first. collected must then hold only the
        // device's "CN3\r\n", showing the stranger's bytes were dropped.
        QTest::qWait(50);
        device.writeDatagram("CN3\r\n", QHostAddress::LocalHost, driverPort);
        QTRY_COMPARE(d.collected, QByteArray("CN3\r\n"));

        device.writeDatagram(QByteArray(9000, 'b'), QHostAddress::LocalHost, driverPort);
        // A 9000-byte datagram is cut to 8192 bytes, so the total becomes 5 + 8192 = 8197.
        QTRY_COMPARE(d.collected.size(), 5 + 8192);
        // As with TCP, text ends at the zero byte, so only "CN3" is added after the 8192 'b'
        // bytes.
        device.writeDatagram(QByteArray("CN3\0cn5\r\n", 9), QHostAddress::LocalHost, driverPort);
        QTRY_VERIFY(d.collected.endsWith(QByteArray(8192, 'b') + "CN3"));
    }

    void udpRemotePortWrittenTwiceKeepsTheSocket()
    {
        QUdpSocket device, other;
        QVERIFY(device.bind(QHostAddress::LocalHost, 0));
        QVERIFY(other.bind(QHostAddress::LocalHost, 0));
        RawDriver d;
        d.driver->setIpLocalPort(0);  // a new bind would get a new port
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(device.localPort());
        d.choose(tConnectionType::CON_UDP);
        d.driver->SendRaw("1");
        const quint16 first = quint16(nextDatagram(device).senderPort());

        // Setting the same port again keeps the socket: the state stays LS_POLL and the sender
        // port is unchanged.
        d.driver->setIpRemotePort(device.localPort());
        QCOMPARE(d.driver->LinkState(), LS_POLL);
        d.driver->SendRaw("2");
        QCOMPARE(nextDatagram(device).senderPort(), first);

        // A different port rebinds. With local port 0 the new bind gets another port, so the
        // sender port differs from the first.
        d.driver->setIpRemotePort(other.localPort());  // rebinds and restarts supervision
        QCOMPARE(d.driver->LinkState(), LS_IDLE);
        d.driver->SendRaw("3");
        const QNetworkDatagram moved = nextDatagram(other);
        QCOMPARE(moved.data(), QByteArray("3"));
        QVERIFY(moved.senderPort() != first);
    }

    void udpSendErrorIsReportedFromTheEventLoopAndTheSocketReopened()
    {
        QUdpSocket device;
        QVERIFY(device.bind(QHostAddress::LocalHost, 0));
        RawDriver d;
        d.driver->setIpLocalPort(0);
        d.driver->setIpRemoteAddress("127.0.0.1");
        d.driver->setIpRemotePort(device.localPort());
        d.choose(tConnectionType::CON_UDP);

        // 70000 bytes is more than the 65535-byte UDP length field allows, so the send fails and
        // the socket closes at once.
        d.driver->SendRaw(std::string(70000, 'z'));  // more than a datagram can hold
        QVERIFY(!d.link(tConnectionType::CON_UDP).isOpen());
        QVERIFY(d.failures.empty());  // not from inside the send
        // The failure is reported later from the event loop, exactly once, and is kept as
        // LinkError.
        QTRY_COMPARE(d.failures.size(), std::size_t(1));
        QVERIFY(!d.failures.front().empty());
        QCOMPARE(d.driver->LinkError(), d.failures.front());

        // The tick reopens the socket after the failed send.
        d.driver->TimerTick();
        QVERIFY(d.link(tConnectionType::CON_UDP).isOpen());
        // The same failure message again, with no success in between, is not shown a second time.
        // The count stays 1 after the wait.
        d.driver->SendRaw(std::string(70000, 'z'));  // the same failure again: shown once
        d.driver->TimerTick();
        d.driver->SendRaw("ok");
        QCOMPARE(nextDatagram(device).data(), QByteArray("ok"));
        QTest::qWait(50);
        QCOMPARE(d.failures.size(), std::size_t(1));

        // A successful send in between makes the same failure reportable again, which brings the
        // count to 2.
        d.driver->SendRaw(std::string(70000, 'z'));  // after a success it is news again
        QTRY_COMPARE(d.failures.size(), std::size_t(2));
    }

    // --- serial ----------------------------------------------------------------
    void serialOpensAPseudoTerminalAndCarriesBothWays()
    {
        Pty pty;
        QVERIFY(pty.ok());
        RawDriver d;
        d.choose(tConnectionType::CON_RS232);
        // The serial type chosen without a port leaves the link closed. setPort then opens it
        // immediately.
        QVERIFY(!d.link(tConnectionType::CON_RS232).isOpen());  // no Port yet
        d.driver->setPort(pty.path.toStdString());
        QVERIFY(d.link(tConnectionType::CON_RS232).isOpen());

        // The driver leaves the slave at 9600 baud, 8 data bits, no parity, one stop bit, and no
        // hardware or software flow control.
        const termios t = pty.settings();
        QCOMPARE(cfgetospeed(&t), speed_t(B9600));
        QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        QCOMPARE(t.c_iflag & (IXON | IXOFF), tcflag_t(0));

        d.driver->SendRaw("?");
        QTRY_COMPARE(pty.received(), QByteArray("?"));
        // Unlike TCP and UDP, serial delivers the zero byte and what follows: all 10 bytes arrive.
        pty.send(QByteArray("DEV41\r\nA\0B", 10));  // serial text is passed whole
        QTRY_COMPARE(d.collected, QByteArray("DEV41\r\nA\0B", 10));
    }

    void serialRateChangesOnTheOpenPortAndQueuedBytesLeaveBeforeClosing()
    {
        Pty pty;
        QVERIFY(pty.ok());
        RawDriver d;
        d.driver->setPort(pty.path.toStdString());
        d.choose(tConnectionType::CON_RS232);
        QVERIFY(d.link(tConnectionType::CON_RS232).isOpen());

        const QByteArray before(3000, 'r');
        d.driver->SendRaw(before.toStdString());
        // The rate changes on the open port without closing it. Supervision restarts at LS_IDLE,
        // and the 3000 bytes queued before the change still arrive.
        d.driver->setBaudRate(115200);
        QVERIFY(d.link(tConnectionType::CON_RS232).isOpen());
        QCOMPARE(d.driver->LinkState(), LS_IDLE);
        QCOMPARE(cfgetospeed(&static_cast<const termios &>(pty.settings())), speed_t(B115200));
        pty.send("after\r\n");
        QTRY_COMPARE(d.collected, QByteArray("after\r\n"));

        const QByteArray last(5000, 's');  // the last record of a transfer, say
        d.driver->SendRaw(last.toStdString());
        // The port reports closed at once, yet all 3000 + 5000 bytes reach the device, in order.
        d.driver->setConType(tConnectionType::CON_NONE);
        QVERIFY(!d.link(tConnectionType::CON_RS232).isOpen());
        QTRY_COMPARE(pty.received().size(), before.size() + last.size());
        QCOMPARE(pty.received(), before + last);
    }

    void serialPortThatGoesAwayIsClosed()
    {
        Pty pty;
        QVERIFY(pty.ok());
        RawDriver d;
        d.driver->setPort(pty.path.toStdString());
        d.choose(tConnectionType::CON_RS232);
        QVERIFY(d.link(tConnectionType::CON_RS232).isOpen());
        // Closing the master hangs up the slave. The driver notices on its own, closes the port
        // and returns to LS_IDLE.
        pty.hangUp();
        QTRY_VERIFY(!d.link(tConnectionType::CON_RS232).isOpen());
        QCOMPARE(d.driver->LinkState(), LS_IDLE);
        d.driver->TimerTick();  // tried again; a hung-up terminal stays closed
        QVERIFY(!d.link(tConnectionType::CON_RS232).isOpen());
    }

    void serialRateChangeByAnotherThreadKeepsTheOrderOfWrites()
    {
        Pty pty;
        QVERIFY(pty.ok());
        RawDriver d;
        d.driver->setPort(pty.path.toStdString());
        d.choose(tConnectionType::CON_RS232);
        // The send, the rate change and the second send run on another thread. The bytes must
        // still arrive as "slowfast", with the port left at 115200.
        std::thread worker([&] {  // as the picture transfer does
            d.driver->SendRaw("slow");
            d.driver->setBaudRate(115200);
            d.driver->SendRaw("fast");
        });
        worker.join();
        QTRY_COMPARE(pty.received(), QByteArray("slowfast"));
        QCOMPARE(cfgetospeed(&static_cast<const termios &>(pty.settings())), speed_t(B115200));
    }

    void portNamesSortInNaturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // Digit runs compare as numbers, so ttyS2 comes before ttyS10.
        QTest::newRow("numbers") << QStringList{"ttyS10", "ttyS2", "ttyS1"} << QStringList{"ttyS1", "ttyS2", "ttyS10"};
        // Different prefixes sort by their letters: ACM, then S, then USB.
        QTest::newRow("kinds") << QStringList{"ttyUSB1", "ttyS3", "ttyACM0", "ttyUSB0"}
                               << QStringList{"ttyACM0", "ttyS3", "ttyUSB0", "ttyUSB1"};
        // ttyS01 and ttyS1 hold the same number; the expected order puts ttyS01 first.
        QTest::newRow("leading zero") << QStringList{"ttyS01", "ttyS1", "ttyS0"} << QStringList{"ttyS0", "ttyS01", "ttyS1"};
        // A name that is a prefix of another sorts before it.
        QTest::newRow("prefix") << QStringList{"ttyUSB", "tty", "ttyUSB0"} << QStringList{"tty", "ttyUSB", "ttyUSB0"};
    }
    void portNamesSortInNaturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        // Sorts the list in place.
        sortPortNames(names);
        QCOMPARE(names, sorted);
    }

    // The group that owns a device is the one its user must join to open it.
    void fileGroupNamesTheOwningGroup()
    {
        QTemporaryFile f;
        QVERIFY(f.open());
        // The test expects the process's effective group for a file it has just created.
        const group *own = ::getgrgid(::getegid());
        QVERIFY(own);
        QString expected = QString::fromLocal8Bit(own->gr_name);
        // Only root can hand the file to another group. If dialout exists and the chown succeeds,
        // that name is expected instead.
        if (::geteuid() == 0) {
            if (const group *dialout = ::getgrnam("dialout"); dialout && ::chown(QFile::encodeName(f.fileName()).constData(), 0, dialout->gr_gid) == 0)
                expected = QStringLiteral("dialout");
        }
        QCOMPARE(fileGroup(f.fileName()), expected);
        // A path that does not exist gives an empty name.
        QCOMPARE(fileGroup(QStringLiteral("/nonexistent/ttyUSB9")), QString());
    }

    void portListIsStableAndUsesPlatformNames()
    {
        // The listing must already be in the sortPortNames order and must be the same on a second
        // call.
        const QStringList first = availableSerialPorts();
        QStringList copy = first;
        sortPortNames(copy);
        QCOMPARE(first, copy);
        QCOMPARE(availableSerialPorts(), first);
        for (const QString &name : first)
            QVERIFY2(!name.startsWith('/'), qPrintable(name));  // platform names, not paths
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(LinkTransportTest)
#include "link_transport_test.moc"
