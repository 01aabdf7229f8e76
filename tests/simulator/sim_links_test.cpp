// The simulator's Qt links over real loopback sockets and a pseudo-terminal:
// TCP with one client at a time, UDP answering each sender, the serial line
// timed like a UART at its baud rate in both directions, pictures written to
// the picture folder, the hang-up and silence faults on a live link, and the
// varnel-sim program itself.
#include "hex_record.h"
#include "sim_host.h"

#include <QElapsedTimer>
#include <QImage>
#include <QNetworkDatagram>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::sim;

namespace {

SimHost::Options loopback(bool tcp, bool udp, bool serial)
{
    SimHost::Options o;
    o.tcp = tcp;
    o.udp = udp;
    o.serial = serial;
    o.tcpPort = 0;  // any free port: tests never depend on 10500 being free
    o.udpPort = 0;
    return o;
}

QByteArray rec(std::uint8_t type, std::uint16_t param, const std::vector<std::uint8_t> &data = {})
{
    return QByteArray::fromStdString(buildRecord(type, param, data)) + "\r\n";
}

/// A client on 127.0.0.1:`port` that sends `dumps` dump requests in one write
/// and never reads (with a receive buffer of `receiveBuffer` bytes, if set);
/// its descriptor, or -1.
int askWithoutReading(quint16 port, int dumps, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const QByteArray requests = QByteArray("1#\r\n").repeated(dumps);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0 ||
        ::send(fd, requests.constData(), std::size_t(requests.size()), 0) != ssize_t(requests.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Whether the peer has reset or closed the connection, told without reading
/// (what it sent and the client never read stays queued before the reset).
bool closedByPeer(int fd)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    return info.tcpi_state == TCP_CLOSE || info.tcpi_state == TCP_CLOSE_WAIT;
}

/// A figure of /proc/PID/status in kilobytes ("VmRSS", "VmHWM"); -1 when absent.
qint64 statusKb(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field) && line.size() > qsizetype(std::strlen(field)) && line[qsizetype(std::strlen(field))] == ':')
            return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

class SimLinksTest : public QObject {
    Q_OBJECT

private slots:
    void tcpAnswersAndANewClientReplacesTheOld()
    {
        SimHost host(*findModel("VRK610"), loopback(true, false, false));
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(first.waitForConnected(3000));
        first.write("?3cn");
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += first.readAll()).contains("cn3\r\n"), 15000);
        QCOMPARE(got, QByteArray("DEV41\r\ncn3\r\n"));
        // the device's own reports reach the client too
        QTRY_VERIFY_WITH_TIMEOUT((got += first.readAll()).contains("cc3\r\n"), 15000);

        QTcpSocket second;
        QSignalSpy gone(&first, &QTcpSocket::disconnected);
        second.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(second.waitForConnected(3000));
        QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, 15000);
        second.write("?");
        QByteArray answer;
        QTRY_COMPARE_WITH_TIMEOUT(answer += second.readAll(), QByteArray("DEV41\r\n"), 15000);
    }

    // A client that asks and never reads cannot make the device hold its
    // answers without end: past a few tens of kilobytes unsent it is dropped,
    // and the next client is answered.
    void tcpClientThatReadsNothingIsDropped()
    {
        SimHost host(*findModel("VRK610"), loopback(true, false, false));
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        const int fd = askWithoutReading(host.tcpPort(), 2000, 4096);  // about 5 MB of answers
        QVERIFY(fd >= 0);
        // Dropped: the connection is reset, whatever was still queued for us.
        QTRY_VERIFY_WITH_TIMEOUT(closedByPeer(fd), 15000);
        ::close(fd);

        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(next.waitForConnected(3000));
        next.write("?");
        QByteArray answer;
        QTRY_COMPARE_WITH_TIMEOUT(answer += next.readAll(), QByteArray("DEV41\r\n"), 15000);
    }

    // Clients that send what no application would: the simulator stays alive
    // and answers the next, well-behaved client.
    void hostileClientsLeaveItAnswering_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise(5 << 20, '\0');
        quint32 seed = 9;
        for (char &c : noise) {
            seed = seed * 1664525u + 1013904223u;
            c = char(seed >> 24);
        }
        QByteArray lines;
        for (int i = 0; i < 200000; ++i)
            lines += (i % 3 == 0 ? "3cn" : i % 3 == 1 ? "99999999999999999999cn" : "Qz") + QByteArray::number(i) + "\r\n";
        QByteArray records = "6LM";
        for (const char *bad : {":ZZ\r\n", ":0100000001\r\n", ":FF0000000000\r\n", ":01000000FFFF\r\n"})
            records += bad;
        records += ":" + QByteArray(100000, '0') + "\r\n";
        QTest::newRow("20 MB without a line end") << QByteArray(20 << 20, 'A');
        QTest::newRow("binary garbage with zero bytes") << noise;
        QTest::newRow("200 000 odd lines") << lines;
        QTest::newRow("malformed records after 6LM") << records;
    }
    void hostileClientsLeaveItAnswering()
    {
        QFETCH(QByteArray, bytes);
        SimHost host(*findModel("VRK610"), loopback(true, false, false));
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QTcpSocket hostile;
        hostile.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(hostile.waitForConnected(3000));
        hostile.write(bytes);
        QTRY_VERIFY_WITH_TIMEOUT(hostile.bytesToWrite() == 0 || hostile.state() != QAbstractSocket::ConnectedState,
                                 30000);
        QTest::qWait(200);
        hostile.readAll();

        QTcpSocket good;  // replaces the hostile client
        good.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(good.waitForConnected(3000));
        good.write("?");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += good.readAll()).contains("DEV41\r\n"), 15000);
    }

    void udpAnswersEachDatagramsSender()
    {
        SimHost host(*findModel("TBE310"), loopback(false, true, false));
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QUdpSocket a, b;
        QVERIFY(a.bind(QHostAddress::LocalHost, 0));
        QVERIFY(b.bind(QHostAddress::LocalHost, 0));
        a.writeDatagram("?", QHostAddress::LocalHost, host.udpPort());
        QTRY_VERIFY_WITH_TIMEOUT(a.hasPendingDatagrams(), 15000);
        const QNetworkDatagram fromDevice = a.receiveDatagram();
        QCOMPARE(fromDevice.data(), QByteArray("DEV89\r\n"));
        QCOMPARE(fromDevice.senderPort(), int(host.udpPort()));
        b.writeDatagram("7CN", QHostAddress::LocalHost, host.udpPort());
        QTRY_VERIFY_WITH_TIMEOUT(b.hasPendingDatagrams(), 15000);
        QCOMPARE(b.receiveDatagram().data(), QByteArray("CN1\r\n"));  // four inputs: 7 refused
        QVERIFY(!a.hasPendingDatagrams());
    }

    void udpLateAnswersStillGoToTheirSender()
    {
        SimHost::Options o = loopback(false, true, false);
        o.faults.latencyMs = 200;
        SimHost host(*findModel("VRK610"), o);
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QUdpSocket a, b;
        QVERIFY(a.bind(QHostAddress::LocalHost, 0));
        QVERIFY(b.bind(QHostAddress::LocalHost, 0));
        QElapsedTimer clock;
        clock.start();
        a.writeDatagram("?", QHostAddress::LocalHost, host.udpPort());
        QTest::qWait(20);
        b.writeDatagram("3CN", QHostAddress::LocalHost, host.udpPort());
        QTRY_VERIFY_WITH_TIMEOUT(a.hasPendingDatagrams(), 15000);
        QVERIFY2(clock.elapsed() >= 190, qPrintable(QString::number(clock.elapsed())));  // held back
        QTRY_VERIFY_WITH_TIMEOUT(b.hasPendingDatagrams(), 15000);
        QCOMPARE(a.receiveDatagram().data(), QByteArray("DEV41\r\n"));
        QCOMPARE(b.receiveDatagram().data(), QByteArray("CN3\r\n"));
    }

    void serialLineOnAPseudoTerminalIsPacedToItsRate()
    {
        QTemporaryDir dir;
        SimHost::Options o = loopback(false, false, true);
        o.linkPath = dir.filePath(QStringLiteral("varnel-tty"));
        SimHost host(*findModel("VRK610"), o);
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QVERIFY(host.serialPath().startsWith(QStringLiteral("/dev/")));
        QCOMPARE(QFileInfo(o.linkPath).symLinkTarget(), host.serialPath());

        QSerialPort port;
        port.setPortName(o.linkPath);
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        port.setBaudRate(9600);
        port.write("?");
        QByteArray got;
        QTRY_COMPARE_WITH_TIMEOUT(got += port.readAll(), QByteArray("DEV41\r\n"), 15000);

        // the register dump at 9600 baud: about 960 characters a second
        got.clear();
        QElapsedTimer clock;
        clock.start();
        port.write("1#\r\n");
        QTRY_VERIFY_WITH_TIMEOUT((got += port.readAll()).endsWith("#0\r\n"), 15000);
        const double seconds = clock.elapsed() / 1000.0;
        const double rate = got.size() / seconds;
        qInfo("dump of %lld characters over the serial line in %.2f s: %.0f characters/s", qlonglong(got.size()),
              seconds, rate);
        // never faster than the line; slower only when the machine is busy
        QVERIFY2(rate < 1100 && rate > 400, qPrintable(QString::number(rate)));
        // the link is removed with the simulator
    }

    void serialInputArrivesAtTheLineRate()
    {
        SimHost host(*findModel("VRK610"), loopback(false, false, true));
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QSerialPort port;
        port.setPortName(host.serialPath());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        port.setBaudRate(9600);

        // 960 bytes written at once take a second on the wire at 9600 baud: the
        // first command is answered as soon as it is through, the last one only
        // when the whole block is.
        const QByteArray block = "?" + QByteArray(958, ' ') + "?";
        QCOMPARE(block.size(), 960);
        QElapsedTimer clock;
        clock.start();
        port.write(block);
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += port.readAll()).count("DEV41\r\n") >= 1, 15000);
        const qint64 first = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT((got += port.readAll()).count("DEV41\r\n") == 2, 15000);
        const qint64 last = clock.elapsed();
        qInfo("960 bytes at 9600 baud: first answer after %lld ms, last after %lld ms", first, last);
        QVERIFY2(first < 400, qPrintable(QString::number(first)));
        QVERIFY2(last >= 990 && last < 2500, qPrintable(QString::number(last)));
        QCOMPARE(got, QByteArray("DEV41\r\nDEV41\r\n"));

        // a picture transfer runs the line at 115200 baud: a record behind 1150
        // bytes of line ends is through after about 0.1 s, not the 1.2 s it
        // would take at 9600
        port.write("6LM");
        got.clear();
        QTRY_COMPARE_WITH_TIMEOUT(got += port.readAll(), QByteArray(".1\r"), 15000);
        port.setBaudRate(115200);
        const QByteArray record = rec(2, 1, {1, 2});
        const QByteArray fast = QByteArray(1150, '\n') + record;
        got.clear();
        clock.restart();
        port.write(fast);
        QTRY_COMPARE_WITH_TIMEOUT(got += port.readAll(), QByteArray(".1\r"), 15000);
        const qint64 transfer = clock.elapsed();
        const qint64 wireMs = fast.size() * 10 * 1000 / 115200;
        qInfo("%lld bytes at 115200 baud answered after %lld ms (wire %lld ms)", qlonglong(fast.size()), transfer,
              wireMs);
        QVERIFY2(transfer >= wireMs - 5 && transfer < 600, qPrintable(QString::number(transfer)));
    }

    void receivedPictureIsWrittenToThePictureFolder()
    {
        QTemporaryDir dir;
        SimHost::Options o = loopback(true, false, false);
        o.pictureDir = dir.filePath(QStringLiteral("pictures"));
        SimHost host(*findModel("VRK610"), o);
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(client.waitForConnected(3000));
        // a 3 x 2 frame: red, green, blue / white, black, grey
        const std::vector<std::uint8_t> r{255, 0, 0, 255, 0, 128}, g{0, 255, 0, 255, 0, 128}, b{0, 0, 255, 255, 0, 128};
        const QByteArray records[] = {"6LM",
                                      rec(2, 1, {1, 2}),
                                      rec(2, 2, {0, 3, 0, 2}),
                                      rec(2, 5, {1, 0, 0}),
                                      rec(2, 3),
                                      rec(0, 1, r),
                                      rec(0, 2, g),
                                      rec(0, 0x23, b)};
        for (const QByteArray &record : records) {
            client.write(record);
            QByteArray answer;
            QTRY_COMPARE_WITH_TIMEOUT(answer += client.readAll(), QByteArray(".1\r"), 15000);
        }
        client.write(rec(1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(host.writtenPictures().size(), 1, 15000);
        QVERIFY(host.writtenPictures().front().endsWith(QStringLiteral("frame2-001.png")));
        const QImage image(host.writtenPictures().front());
        QCOMPARE(image.size(), QSize(3, 2));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(image.pixel(i % 3, i / 3), qRgb(r[i], g[i], b[i]));
        QByteArray bits;
        QTRY_VERIFY_WITH_TIMEOUT((bits += client.readAll()).contains("lF13\r\n"), 15000);
    }

    void faultsOnALiveLink()
    {
        SimHost::Options o = loopback(true, true, false);
        o.faults.closeAfterS = 1;
        o.faults.silentAfterS = 0;  // UDP: silent from the first datagram (TCP hangs up first anyway)
        SimHost host(*findModel("VRK610"), o);
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        QTcpSocket client;
        QSignalSpy gone(&client, &QTcpSocket::disconnected);
        client.connectToHost(QHostAddress::LocalHost, host.tcpPort());
        QVERIFY(client.waitForConnected(3000));
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, 15000);
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));

        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        udp.writeDatagram("?", QHostAddress::LocalHost, host.udpPort());
        QTest::qWait(300);
        QVERIFY(!udp.hasPendingDatagrams());
    }

    // The program itself, measured from outside: a client that sends 20 000
    // dump requests in one write and never reads makes it hold at most a few
    // tens of kilobytes of answers (the peak resident memory barely moves), is
    // dropped, and the next client is answered.
    void programStaysSmallForAClientThatNeverReads()
    {
        QProcess sim;
        // Under AddressSanitizer freed memory is held back for a while: without
        // that, what stays resident is what the program itself keeps.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=0"));
        sim.setProcessEnvironment(env);
        sim.start(QStringLiteral(VARNEL_SIM_PATH), {QStringLiteral("--tcp-port"), QStringLiteral("0")});
        QVERIFY(sim.waitForStarted(10000));
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += sim.readAllStandardOutput()).contains("tcp 127.0.0.1:"), 15000);
        const auto m = QRegularExpression(QStringLiteral("tcp 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(out));
        QVERIFY2(m.hasMatch(), out.constData());
        const auto port = quint16(m.captured(1).toUInt());
        {  // one answered request first, so that the baseline includes a served client
            QTcpSocket warm;
            warm.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(warm.waitForConnected(3000));
            warm.write("1#\r\n");
            QByteArray dump;
            QTRY_VERIFY_WITH_TIMEOUT((dump += warm.readAll()).contains("#0\r\n"), 15000);
        }
        const qint64 baselineKb = statusKb(sim.processId(), "VmRSS");
        QVERIFY(baselineKb > 0);

        const int fd = askWithoutReading(port, 20000);  // some 50 MB of answers
        QVERIFY(fd >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(closedByPeer(fd), 30000);
        ::close(fd);

        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(next.waitForConnected(3000));
        next.write("?");
        QByteArray answer;
        QTRY_COMPARE_WITH_TIMEOUT(answer += next.readAll(), QByteArray("DEV41\r\n"), 15000);

        const qint64 peakKb = statusKb(sim.processId(), "VmHWM");
        const qint64 nowKb = statusKb(sim.processId(), "VmRSS");
        qInfo("varnel-sim resident memory: %lld kB before the client, peak %lld kB, %lld kB after it", baselineKb,
              peakKb, nowKb);
        // Unbounded, 2 000 such requests alone grew it by over 40 MB.
        QVERIFY2(peakKb - baselineKb < 16 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(peakKb - baselineKb)));
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }

    void programPrintsItsLinksAndAnswers()
    {
        QProcess help;
        help.start(QStringLiteral(VARNEL_SIM_PATH), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(10000));
        QCOMPARE(help.exitCode(), 0);
        const QByteArray usage = help.readAllStandardOutput();
        for (const char *flag : {"--tcp", "--udp", "--serial", "--link", "--model", "--picture-dir", "--latency",
                                 "--split", "--drop", "--garbage", "--nak", "--silent-after", "--close-after", "--seed",
                                 "--unanswered-first", "--store-never-ends", "--refuse-record", "--unanswered-record",
                                 "--stop-dump-after",
                                 "--verbose"})
            QVERIFY2(usage.contains(flag), flag);

        for (const QStringList &args : {QStringList{QStringLiteral("--model"), QStringLiteral("XYZ")},
                                        QStringList{QStringLiteral("--unanswered-first"), QStringLiteral("ichnm")},
                                        QStringList{QStringLiteral("--refuse-record"), QStringLiteral("0")},
                                        QStringList{QStringLiteral("--unanswered-record"), QStringLiteral("x")},
                                        QStringList{QStringLiteral("--stop-dump-after=-1")}}) {
            QProcess bad;
            bad.start(QStringLiteral(VARNEL_SIM_PATH), args);
            QVERIFY(bad.waitForFinished(10000));
            QVERIFY2(bad.exitCode() != 0, qPrintable(args.join(QLatin1Char(' '))));
        }

        QProcess sim;
        sim.start(QStringLiteral(VARNEL_SIM_PATH), {QStringLiteral("--model"), QStringLiteral("TBE310"),
                                                     QStringLiteral("--tcp"), QStringLiteral("--tcp-port"),
                                                     QStringLiteral("0"), QStringLiteral("--udp"),
                                                     QStringLiteral("--udp-port"), QStringLiteral("0"),
                                                     QStringLiteral("--serial"), QStringLiteral("--verbose")});
        QVERIFY(sim.waitForStarted(10000));
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += sim.readAllStandardOutput()).contains("serial /dev/"), 15000);
        const QRegularExpression tcpLine(QStringLiteral("tcp 127\\.0\\.0\\.1:(\\d+)"));
        const auto m = tcpLine.match(QString::fromUtf8(out));
        QVERIFY2(m.hasMatch(), out.constData());
        QVERIFY(out.contains("udp 127.0.0.1:"));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(m.captured(1).toUInt()));
        QVERIFY(client.waitForConnected(3000));
        client.write("?");
        QByteArray answer;
        QTRY_COMPARE_WITH_TIMEOUT(answer += client.readAll(), QByteArray("DEV89\r\n"), 15000);
        // the traffic log shows both directions with a timestamp, line ends escaped
        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT((log += sim.readAllStandardError()).contains("tcp -> DEV89\\r\\n"), 15000);
        QVERIFY2(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} tcp <- \\?\n"))
                     .match(QString::fromUtf8(log))
                     .hasMatch(),
                 log.constData());
        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    }

    void programTakesTheTargetedFaults()
    {
        QProcess sim;
        sim.start(QStringLiteral(VARNEL_SIM_PATH),
                  {QStringLiteral("--tcp-port"), QStringLiteral("0"), QStringLiteral("--stop-dump-after"),
                   QStringLiteral("3"), QStringLiteral("--unanswered-first"), QStringLiteral("HPOSM"),
                   QStringLiteral("--store-never-ends"), QStringLiteral("--refuse-record"), QStringLiteral("2")});
        QVERIFY(sim.waitForStarted(10000));
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += sim.readAllStandardOutput()).contains("\ntcp "), 15000);
        const auto m = QRegularExpression(QStringLiteral("tcp 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(out));
        QVERIFY2(m.hasMatch(), out.constData());
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(m.captured(1).toUInt()));
        QVERIFY(client.waitForConnected(3000));
        QByteArray got;
        // What the device answered so far, without its own STORE reports: a
        // setting change makes it report STORE 1 some 200 ms later and 0 a
        // second after, between any two answers on a slow machine.
        const auto heard = [&client, &got]() -> const QByteArray & {
            got += client.readAll();
            got.replace("YS1\r\n", "").replace("YS0\r\n", "");
            return got;
        };

        // the dump: "#1" and three lines, then nothing; the device still answers
        client.write("1#\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(heard().count("\r\n") >= 4, 15000);
        QTest::qWait(300);
        heard();
        QVERIFY2(got.startsWith("#1\r\n") && got.count("\r\n") == 4, got.constData());
        got.clear();
        client.write("?");
        QTRY_COMPARE_WITH_TIMEOUT(heard(), QByteArray("DEV41\r\n"), 15000);

        // the first HP write goes unanswered, the second is answered
        got.clear();
        client.write("5HP?");
        QTRY_VERIFY_WITH_TIMEOUT(heard().contains("DEV41\r\n"), 15000);
        QVERIFY2(got.startsWith("DEV41\r\n"), got.constData());
        client.write("6HP");
        QTRY_VERIFY_WITH_TIMEOUT(heard().contains("HP6\r\n"), 15000);

        // a store never ends, not even on an abort
        got.clear();
        client.write("1LM1LC1LR1Lr");
        QTRY_VERIFY_WITH_TIMEOUT(heard().contains("Lr0\r\n"), 15000);
        QVERIFY2(got.contains("LR1\r\n") && !got.contains("LR0\r\n"), got.constData());

        // transfer record 2 is refused, its retry too; the abort record is taken
        got.clear();
        client.write("6LM");
        QTRY_COMPARE_WITH_TIMEOUT(heard(), QByteArray(".1\r"), 15000);
        const QByteArray header = rec(0x02, 1, {0x02, 1});
        const QByteArray size = rec(0x02, 2, {0, 1, 0, 1});
        const std::pair<QByteArray, QByteArray> exchanges[] = {{header, ".1\r"}, {size, ".0\r"}, {size, ".0\r"}};
        for (const auto &[record, reply] : exchanges) {
            got.clear();
            client.write(record);
            QTRY_COMPARE_WITH_TIMEOUT(heard(), reply, 15000);
        }
        got.clear();
        client.write(rec(0x04, 0) + "?");
        QTRY_VERIFY_WITH_TIMEOUT(heard().contains("DEV41\r\n"), 15000);

        sim.terminate();
        QVERIFY(sim.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(SimLinksTest)
#include "sim_links_test.moc"
