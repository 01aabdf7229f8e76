/*
 * Sends the show's tally to a fixed set of UDP and TCP destinations. The constructor splits the
 * destinations, opens every TCP stream, starts the repeat timer and subscribes to the show feed.
 * Each feed change goes through stateChanged, which sends only the displays that differ from
 * m_shown. The repeat timer and every fresh TCP connection resend all of m_shown through sendAll.
 * send encodes one packet per display and writes it to each destination, and the destructor
 * unsubscribes from the feed.
 */
#include "remote/tally/tally_sender.h"

#include "core/settings/tally_osc_settings.h"

#include <QTcpSocket>

namespace varnel::remote {

// One TCP destination with its socket and the single-shot timer that reconnects it. It is held by
// unique_ptr, so the pointer the lambdas capture stays valid while m_streams grows.
struct TallySender::Stream {
    TallyDestination destination;
    QTimer retry;
    QTcpSocket socket;  ///< goes first, while its retry still exists
};

std::optional<TallyDestination> tallyDestination(const QString &text, bool tcp)
{
    const auto hostPort = app::parseHostPort(text);
    if (!hostPort)
        return std::nullopt;
    return TallyDestination{QHostAddress(hostPort->host), quint16(hostPort->port), tcp};
}

TallySender::TallySender(control::ShowFeed &feed, std::vector<TallyDestination> destinations, TallyOptions options,
                         QObject *parent)
    : QObject(parent), m_feed(feed), m_options(options)
{
    for (const TallyDestination &d : destinations) {
        if (!d.tcp) {
            m_datagrams.push_back(d);
            continue;
        }
        auto stream = std::make_unique<Stream>();
        stream->destination = d;
        stream->retry.setSingleShot(true);
        stream->retry.setInterval(m_options.reconnect);
        Stream *s = stream.get();
        // A drop, or an error that leaves the socket unconnected, such as a refused connect, waits
        // one reconnect interval before the next attempt instead of retrying at once.
        connect(&s->retry, &QTimer::timeout, this, [this, s] { connectStream(*s); });
        connect(&s->socket, &QTcpSocket::disconnected, this, [s] { s->retry.start(); });
        connect(&s->socket, &QTcpSocket::errorOccurred, this, [s] {
            if (s->socket.state() == QAbstractSocket::UnconnectedState)
                s->retry.start();
        });
        // A receiver that has just connected gets every display at once instead of waiting for the
        // next repeat.
        connect(&s->socket, &QTcpSocket::connected, this, [this] { sendAll(); });
        m_streams.push_back(std::move(stream));
        connectStream(*s);
    }
    m_repeat.setInterval(m_options.repeat);
    connect(&m_repeat, &QTimer::timeout, this, &TallySender::sendAll);
    m_repeat.start();
    m_listener = m_feed.onChanged([this](const control::ShowState &state) { stateChanged(state); });
    // Seeds m_shown from the present state, so the first displays go out before any change
    // arrives.
    stateChanged(m_feed.state());
}

TallySender::~TallySender()
{
    m_feed.removeListener(m_listener);
    for (const auto &s : m_streams)
        s->socket.disconnect(this);  // a socket going away says so: nobody here listens any more
}

void TallySender::connectStream(Stream &stream)
{
    stream.socket.abort();
    stream.socket.connectToHost(stream.destination.address, stream.destination.port);  // never waits
}

void TallySender::stateChanged(const control::ShowState &state)
{
    // When no model answers, the list becomes empty: nothing is sent for the vanished displays,
    // and the repeat then has nothing left to send.
    std::vector<TallyDisplay> now = tallyDisplays(state, m_options.indexOffset);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (i >= m_shown.size() || !(m_shown[i] == now[i]))
            send(now[i]);
    m_shown = std::move(now);
}

void TallySender::sendAll()
{
    for (const TallyDisplay &d : m_shown)
        send(d);
}

void TallySender::send(const TallyDisplay &display)
{
    const QByteArray packet = tslPacket(m_options.screen, display);
    for (const TallyDestination &d : m_datagrams) {
        m_udp.writeDatagram(packet, d.address, d.port);
    }
    for (const auto &s : m_streams) {
        // A receiver that stops reading is not queued for: the repeat carries the present.
        if (s->socket.state() == QAbstractSocket::ConnectedState && s->socket.bytesToWrite() < 64 * 1024) {
            s->socket.write(tslTcpFrame(packet));
        }
    }
}

}  // namespace varnel::remote
