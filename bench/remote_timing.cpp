// The remote server inside the whole application, connected to a simulated
// device: how long a request takes until its answer (the action has written to
// the device before the answer is sent), whether 200 actions a second for a
// while make memory grow, and the CPU the application uses while idle with the
// server on and four WebSocket clients connected, against the same without
// the server. Then the same for show control and tally: an OSC message to its
// run (the device is written in the same step), a tally change to its TSL
// packet at a receiver, and the idle CPU with OSC on and tally to four
// destinations.
//
//   remote_timing [load seconds, default 60] [idle seconds, default 30]
//
// The four clients come from 127.0.0.2..5, as four surfaces would, each within
// the 50 actions a second one address may send.
#include "connected_app.h"
#include "cpu_time.h"

#include "remote/osc/osc_codec.h"
#include "remote/osc/osc_endpoint.h"
#include "remote/server/remote_server.h"
#include "remote/tally/tally_sender.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebSocket>

#include <algorithm>
#include <optional>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace varnel;
using bench::cpuSeconds;
using bench::residentKiB;
using bench::runFor;
using Clock = std::chrono::steady_clock;

namespace {

/// One kept-alive HTTP connection from its own loopback address; counts answers.
class Surface : public QObject {
public:
    Surface(int n, quint16 port) : m_port(port)
    {
        m_socket.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(n + 2)));
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(2000);
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
    }
    void post(const QByteArray &path)
    {
        m_socket.write("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) + "\r\n\r\n");
    }
    /// Posts and waits for the answer; returns the time it took.
    double postAndWait(const QByteArray &path)
    {
        const int before = answers();
        const auto start = Clock::now();
        post(path);
        // The server runs in this thread: wait in the event loop, not on the socket.
        while (answers() == before && m_socket.state() == QAbstractSocket::ConnectedState)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    int answers() const { return taken + refused + other; }

    int taken = 0;
    int refused = 0;
    int other = 0;

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        for (;;) {
            const auto end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const auto lengthAt = m_buffer.indexOf("Content-Length: ");
            const qsizetype length = lengthAt >= 0 && lengthAt < end
                                         ? m_buffer.mid(lengthAt + 16, m_buffer.indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong()
                                         : 0;
            if (m_buffer.size() < end + 4 + length)
                return;
            const int status = m_buffer.mid(9, 3).toInt();
            (status == 202 ? taken : status == 429 ? refused : other)++;
            m_buffer.remove(0, end + 4 + length);
        }
    }

    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

double idleShare(int seconds)
{
    const double start = cpuSeconds();
    runFor(seconds * 1000);
    return 100.0 * (cpuSeconds() - start) / seconds;
}

}  // namespace

int main(int argc, char **argv)
{
    const int loadSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    bench::ConnectedApp connected;
    if (!connected.start(argc, argv))
        return 1;
    control::Control &control = connected.window()->roomContext().control;

    const double idleWithout = idleShare(idleSeconds);

    remote::RemoteServer server(control, remote::RemoteAccess{});
    if (const QString why = server.listen(QHostAddress::LocalHost); !why.isEmpty()) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(why));
        return 1;
    }
    std::vector<std::unique_ptr<Surface>> surfaces;
    for (int n = 0; n < 4; ++n)
        surfaces.push_back(std::make_unique<Surface>(n, server.port()));

    // Request to answer, one at a time, at 100 a second over the four surfaces.
    std::vector<double> times;
    for (int i = 0; i < 500; ++i) {
        times.push_back(surfaces[std::size_t(i % 4)]->postAndWait("/api/v1/preview/" + QByteArray::number(1 + i % 4)));
        runFor(10);
    }
    std::printf("request to answer, %zu actions: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                times.size(), percentile(times, 0.5), percentile(times, 0.99), percentile(times, 1.0));

    // 200 actions a second: every 5 ms one surface posts, in turn.
    const long rssStart = residentKiB();
    long rssPeak = rssStart;
    int sent = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        surfaces[std::size_t(sent % 4)]->post("/api/v1/preview/" + QByteArray::number(1 + sent % 4));
        ++sent;
    });
    pace.start(5);
    std::printf("resident KiB every 10 s under load:");
    for (int s = 1; s <= loadSeconds; ++s) {
        runFor(1000);
        rssPeak = std::max(rssPeak, residentKiB());
        if (s % 10 == 0)
            std::printf(" %ld", residentKiB());
    }
    std::printf("\n");
    pace.stop();
    runFor(500);
    int taken = 0, refused = 0, other = 0;
    for (const auto &s : surfaces) {
        taken += s->taken;
        refused += s->refused;
        other += s->other;
    }
    taken -= 500;  // the latency run's
    std::printf("%d s at 200 actions a second: %d sent, %d taken, %d refused, %d other; resident %ld KiB at the "
                "start, %ld KiB at most, %ld KiB at the end\n",
                loadSeconds, sent, taken, refused, other, rssStart, rssPeak, residentKiB());

    std::vector<std::unique_ptr<QWebSocket>> listeners;
    for (int n = 0; n < 4; ++n) {
        listeners.push_back(std::make_unique<QWebSocket>());
        listeners.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(server.port())));
    }
    surfaces.clear();
    runFor(1000);
    const double idleWith = idleShare(idleSeconds);
    std::printf("idle CPU over %d s: %.3f %% of a core without the server, %.3f %% with it and 4 WebSocket "
                "clients (%d connected)\n",
                idleSeconds, idleWithout, idleWith, server.clientCount());
    listeners.clear();

    // OSC: a message to the device's report of what it did (the write comes
    // before, in this thread); tally: a report to its packet at a receiver.
    remote::OscEndpoint osc(control, remote::OscOptions{});
    if (const QString why = osc.listen(); !why.isEmpty()) {
        std::fprintf(stderr, "OSC cannot listen: %s\n", qPrintable(why));
        return 1;
    }
    std::vector<std::unique_ptr<QUdpSocket>> receivers;
    std::vector<remote::TallyDestination> destinations;
    for (int n = 0; n < 4; ++n) {
        receivers.push_back(std::make_unique<QUdpSocket>());
        receivers.back()->bind(QHostAddress::LocalHost, 0);
        destinations.push_back({QHostAddress::LocalHost, receivers.back()->localPort(), false});
    }
    // No repeat while timing: a repeated packet would be taken for the change's.
    remote::TallyOptions noRepeat;
    noRepeat.repeat = std::chrono::hours(1);
    auto tally = std::make_unique<remote::TallySender>(control.show, destinations, noRepeat);
    QUdpSocket sender;
    sender.bind(QHostAddress::LocalHost, 0);
    std::vector<double> oscTimes;
    std::vector<double> tallyTimes;
    for (int i = 0; i < 300; ++i) {
        const int input = 1 + i % 4;
        for (auto &r : receivers)
            while (r->hasPendingDatagrams())
                r->receiveDatagram();
        const int before = osc.taken();
        const auto start = Clock::now();
        sender.writeDatagram(remote::encodeOsc("/varnel/preview", {remote::oscInt(input)}), QHostAddress::LocalHost,
                             osc.port());
        // Run: written to the device in the same step.
        while (osc.taken() == before && Clock::now() - start < std::chrono::seconds(2))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        oscTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The device's report moves the show state; its tally packet follows.
        const auto waitStart = Clock::now();
        std::optional<Clock::time_point> reported;
        while (Clock::now() - waitStart < std::chrono::seconds(2)) {
            if (!reported && control.show.state().previewSource == std::uint32_t(input))
                reported = Clock::now();
            if (reported && receivers[0]->hasPendingDatagrams()) {
                tallyTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *reported).count());
                break;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        runFor(25);  // within the 50 a second one sender may send
    }
    std::printf("OSC message to its run (the device written), %zu messages: median %.3f ms, 99th percentile %.3f ms\n",
                oscTimes.size(), percentile(oscTimes, 0.5), percentile(oscTimes, 0.99));
    std::printf("tally change to its TSL packet at a receiver, %zu changes: median %.3f ms, 99th percentile %.3f ms\n",
                tallyTimes.size(), percentile(tallyTimes, 0.5), percentile(tallyTimes, 0.99));
    tally = std::make_unique<remote::TallySender>(control.show, destinations);
    for (auto &r : receivers)  // four receivers that never read: the kernel drops what overflows
        while (r->hasPendingDatagrams())
            r->receiveDatagram();
    const double idleShow = idleShare(idleSeconds);
    std::printf("idle CPU over %d s with OSC on and tally to 4 destinations (repeated each second): %.3f %% of a "
                "core\n",
                idleSeconds, idleShow);
    return 0;
}
