/*
 * Binds a UDP socket. Each datagram has its sender checked and is decoded, and each message runs
 * under a per-address rate limit, with dropped and taken messages counted. Feedback goes out in
 * two ways. A peer gets the full state when it subscribes or when listening starts. On each show
 * change, every listener gets only what differs from m_told, the last state sent. Subscribers
 * expire on the elapsed-time clock and are pruned whenever the listener list is built.
 */
#include "remote/osc/osc_endpoint.h"

#include "core/model/model_catalogue.h"
#include "remote/osc/osc_codec.h"
#include "remote/osc/osc_commands.h"

#include <QNetworkDatagram>

#include <algorithm>

namespace varnel::remote {

namespace {

// Datagrams are read at most 8 KiB at a time; Qt discards the rest of a longer one.
constexpr qsizetype kMaxDatagram = 8 * 1024;

int inputCount(const control::ShowState &state)
{
    return state.deviceKnown ? app::modelFeatures(state.model).inputs : 0;
}

QByteArray linkMessage(const control::ShowState &state)
{
    return encodeOsc("/varnel/link", {oscString(state.linkConnected ? "connected" : "disconnected")});
}

QByteArray tallyMessage(const char *path, std::uint32_t input)
{
    return encodeOsc(path, {oscInt(std::int32_t(input))});
}

QByteArray nameMessage(const control::ShowState &state, int input)
{
    return encodeOsc("/varnel/name", {oscInt(input), oscString(state.sourceNames[std::size_t(input - 1)].toStdString())});
}

}  // namespace

OscEndpoint::OscEndpoint(control::Control &control, OscOptions options, QObject *parent)
    : QObject(parent),
      m_control(control),
      m_options(std::move(options)),
      m_rates(m_options.actionsPerSecond, 4 * m_options.maxSubscribers)
{
    // The clock must be running before any rate check or subscription expiry is taken from it.
    m_clock.start();
    connect(&m_socket, &QUdpSocket::readyRead, this, &OscEndpoint::readPending);
    // m_told starts as the current state, so the first change sends only what differs from it.
    m_told = m_control.show.state();
    m_listener = m_control.show.onChanged([this](const control::ShowState &state) { stateChanged(state); });
}

OscEndpoint::~OscEndpoint()
{
    m_control.show.removeListener(m_listener);
}

QString OscEndpoint::listen()
{
    if (!m_socket.bind(m_options.address, m_options.port))
        return m_socket.errorString();
    // Each current listener gets the full state once the socket is bound, because send writes
    // nothing before that.
    for (const Peer &p : listeners())
        sendEverything(p, m_control.show.state());
    return {};
}

void OscEndpoint::readPending()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxDatagram);
        heard(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

bool OscEndpoint::senderAllowed(const QHostAddress &sender) const
{
    // Loopback senders are always heard. Any other sender must equal an allowed address, with IPv4
    // and IPv4-mapped IPv6 forms treated alike.
    if (sender.isLoopback())
        return true;
    return std::any_of(m_options.allowedSenders.begin(), m_options.allowedSenders.end(),
                       [&](const QHostAddress &a) { return a.isEqual(sender, QHostAddress::TolerantConversion); });
}

void OscEndpoint::drop()
{
    ++m_dropped;
    emit countsChanged();
}

void OscEndpoint::heard(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort)
{
    if (!senderAllowed(sender))
        return drop();
    const OscPacket packet = decodeOsc(datagram);
    if (packet.malformed)
        return drop();
    const QString from = sender.toString();
    for (const OscMessage &message : packet.messages) {
        // The rate limit is keyed by the sender's address text, so every port on one host shares
        // one allowance, and it is charged per message, not per datagram.
        if (!m_rates.take(from, m_clock.elapsed())) {
            drop();
            continue;
        }
        const OscOutcome outcome = runOscMessage(m_control, message);
        if (outcome.kind == OscOutcome::Dropped) {
            drop();
            continue;
        }
        ++m_taken;
        emit countsChanged();
        // A subscribe is counted as taken before subscribe runs, and it may still be dropped there
        // if the list is full.
        if (outcome.kind == OscOutcome::Subscribe)
            subscribe(sender, senderPort);
    }
}

void OscEndpoint::subscribe(const QHostAddress &sender, quint16 senderPort)
{
    const qint64 until = m_clock.elapsed() + m_options.subscription.count();
    auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                           [&](const Peer &p) { return p.address == sender && p.port == senderPort; });
    // A known address and port just gets a later expiry, and it is sent the full state again
    // below.
    if (it != m_subscribers.end()) {
        it->untilMs = until;
    } else {
        listeners();  // lets the lapsed go first
        if (int(m_subscribers.size()) >= m_options.maxSubscribers)
            return drop();
        m_subscribers.push_back({sender, senderPort, until});
    }
    sendEverything({sender, senderPort, until}, m_control.show.state());
}

std::vector<OscEndpoint::Peer> OscEndpoint::listeners()
{
    const qint64 now = m_clock.elapsed();
    // A subscription ends once the clock reaches untilMs. Fixed destinations are appended with
    // untilMs 0 after the pruning, so they never lapse.
    std::erase_if(m_subscribers, [now](const Peer &p) { return p.untilMs <= now; });
    std::vector<Peer> peers = m_subscribers;
    for (const TallyDestination &d : m_options.feedback)
        peers.push_back({d.address, d.port, 0});
    return peers;
}

void OscEndpoint::send(const Peer &peer, const QByteArray &datagram)
{
    if (m_socket.state() == QAbstractSocket::BoundState)
        m_socket.writeDatagram(datagram, peer.address, peer.port);
}

void OscEndpoint::sendEverything(const Peer &peer, const control::ShowState &state)
{
    send(peer, linkMessage(state));
    send(peer, tallyMessage("/varnel/tally/main", state.mainSource));
    send(peer, tallyMessage("/varnel/tally/preview", state.previewSource));
    for (int n = 1; n <= inputCount(state); ++n)
        send(peer, nameMessage(state, n));
}

void OscEndpoint::stateChanged(const control::ShowState &state)
{
    std::vector<QByteArray> news;
    if (state.linkConnected != m_told.linkConnected)
        news.push_back(linkMessage(state));
    if (state.mainSource != m_told.mainSource)
        news.push_back(tallyMessage("/varnel/tally/main", state.mainSource));
    if (state.previewSource != m_told.previewSource)
        news.push_back(tallyMessage("/varnel/tally/preview", state.previewSource));
    // A change in input count, e.g. a 4-input model replaced by an 8-input one, resends every
    // name; otherwise only renamed inputs are sent.
    const bool otherModel = inputCount(state) != inputCount(m_told);
    for (int n = 1; n <= inputCount(state); ++n)
        if (otherModel || state.sourceNames[std::size_t(n - 1)] != m_told.sourceNames[std::size_t(n - 1)])
            news.push_back(nameMessage(state, n));
    // m_told is updated even when nothing is sent, so the next change is compared against the
    // latest state.
    m_told = state;
    if (news.empty())
        return;
    for (const Peer &p : listeners())
        for (const QByteArray &datagram : news)
            send(p, datagram);
}

}  // namespace varnel::remote
