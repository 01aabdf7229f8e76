/*
 * Serves the JSON API, the control page and a WebSocket event stream, using ConnectionGate as the
 * listening socket. HTTP requests reach handleRequest, which checks them with guardRequest, serves
 * page files, rate-limits POSTs and routes the rest to routeApi. A first request that asks for a
 * WebSocket arrives through webSocketAsked, is checked the same way and passed to a
 * QWebSocketServer. Each opened socket becomes a listener that gets the show state on connect and
 * on each change, sent at a throttled rate, and is pinged and aborted once silent. m_rates is
 * keyed by client address and is shared by POSTs and WebSocket messages.
 */
#include "remote/server/remote_server.h"

#include "remote/api/api_router.h"
#include "remote/api/request_head.h"
#include "remote/api/socket_message.h"
#include "remote/api/state_json.h"
#include "remote/server/page_files.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>

#include <algorithm>

namespace varnel::remote {

namespace {

constexpr std::string_view kEventsPath = "/api/v1/events";

// Methods not listed reach guardRequest and routeApi as "OTHER".
std::string_view methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// The WebSocket's "state" message: the show state with its type.
QString stateMessage(const control::ShowState &state)
{
    QJsonObject message = stateJson(state);
    message.insert(QStringLiteral("type"), QStringLiteral("state"));
    return QString::fromUtf8(compact(message));
}

void answer(QHttpServerResponder responder, int status, const QByteArray &body,
            const QByteArray &type = "application/json")
{
    const auto code = static_cast<QHttpServerResponder::StatusCode>(status);
    // Only a 401 carries WWW-Authenticate: Bearer, naming the scheme that bearerToken reads.
    if (status == 401)
        responder.write(body, {{"Content-Type", type}, {"Cache-Control", "no-store"},
                               {"X-Content-Type-Options", "nosniff"}, {"WWW-Authenticate", "Bearer"}}, code);
    else
        responder.write(body, {{"Content-Type", type}, {"Cache-Control", "no-store"},
                               {"X-Content-Type-Options", "nosniff"}}, code);
}

void answerPage(QHttpServerResponder responder, const PageFile &file)
{
    // The page runs only its own script and speaks only to this server; no
    // other site may frame it.
    responder.write(file.bytes,
                    {{"Content-Type", file.type},
                     {"Cache-Control", "no-store"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Content-Security-Policy",
                      "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                      "img-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"}},
                    QHttpServerResponder::StatusCode::Ok);
}

}  // namespace

RemoteServer::RemoteServer(control::Control &control, RemoteAccess access, ServerLimits limits, QObject *parent)
    : QAbstractHttpServer(parent),
      m_control(control),
      m_access(std::move(access)),
      m_limits(limits),
      m_gate(new ConnectionGate(limits.gate, this)),
      m_webSockets(QStringLiteral("VarnelSerie"), QWebSocketServer::NonSecureMode),
      m_rates(limits.actionsPerSecond, 4 * limits.gate.maxClients)
{
    m_clock.start();
    // The gate stops timing a socket once its handshake starts, so this timeout bounds the
    // handshake instead.
    m_webSockets.setHandshakeTimeout(limits.gate.idle);
    connect(m_gate, &ConnectionGate::webSocketAsked, this, &RemoteServer::webSocketAsked);
    connect(m_gate, &ConnectionGate::clientCountChanged, this, &RemoteServer::clientCountChanged);
    connect(&m_webSockets, &QWebSocketServer::newConnection, this, &RemoteServer::webSocketOpened);
    // A page of another site opens a WebSocket with its own Origin: refused in the handshake.
    connect(&m_webSockets, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator *check) {
                const QByteArray origin = check->origin().toUtf8();
                // A request with no Origin, as non-browser clients send, is allowed; any other
                // Origin must pass originAllowed.
                check->setAllowed(origin.isEmpty() || originAllowed(view(origin), m_access));
            });

    m_stateThrottle.setSingleShot(true);
    // For example, 10 states a second gives 100 ms; zero or a negative value is treated as 1,
    // giving 1000 ms.
    m_stateThrottle.setInterval(1000 / std::max(1, limits.statesPerSecond));
    connect(&m_stateThrottle, &QTimer::timeout, this, [this] {
        if (m_stateDirty)
            sendState();
    });
    // Pinging every third of the idle time gives a listener about three pings before it counts as
    // silent.
    m_pings.setInterval(std::max<std::chrono::milliseconds>(limits.gate.idle / 3, std::chrono::milliseconds(20)));
    connect(&m_pings, &QTimer::timeout, this, &RemoteServer::watchListeners);
    m_showListener = m_control.show.onChanged([this](const control::ShowState &) { stateChanged(); });
}

RemoteServer::~RemoteServer()
{
    m_control.show.removeListener(m_showListener);
    // Stops the listeners' lambdas, which use m_listeners and m_pings, from running while the
    // server's members are destroyed.
    for (const Listener &l : m_listeners)
        l.socket->disconnect(this);
}

QString RemoteServer::listen(const QHostAddress &address)
{
    if (!m_gate->listen(address, quint16(m_access.port)))
        return m_gate->errorString();
    // With port 0 the system picks a free port, and that port is stored back into m_access. bind
    // comes after listen so the HTTP server takes the gate's pending connections.
    m_access.port = m_gate->serverPort();
    bind(m_gate);
    return {};
}

std::string RemoteServer::tooFast() const
{
    return "too many actions: at most " + std::to_string(m_rates.perSecond()) + " a second";
}

bool RemoteServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Runs before any check, so even a refused request resets the gate's silence and size count.
    m_gate->requestDone(socket);
    const QByteArray host = request.value("Host");
    const QByteArray origin = request.value("Origin");
    const QByteArray contentType = request.value("Content-Type");
    const QByteArray authorization = request.value("Authorization");
    const QByteArray queryToken = request.query().queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    const QByteArray body = request.body();
    // Approximates the head size as the encoded URL plus each header's name and value, with 4
    // bytes for ": " and CRLF; the method and version are not counted.
    qsizetype headSize = request.url().toEncoded().size();
    for (const auto &[name, value] : request.headers())
        headSize += name.size() + value.size() + 4;

    RequestFacts facts;
    facts.method = methodName(request.method());
    facts.host = view(host);
    facts.origin = view(origin);
    facts.contentType = view(contentType);
    const std::string_view bearer = bearerToken(view(authorization));
    // A bearer token in Authorization takes precedence over ?token=.
    facts.token = bearer.empty() ? view(queryToken) : bearer;
    facts.size = std::size_t(headSize + body.size());
    facts.hasBody = !body.isEmpty();
    if (const auto refusal = guardRequest(facts, m_access)) {
        answer(makeResponder(request, socket), refusal->status, compact(errorAnswer(refusal->status, refusal->error).body));
        return true;
    }

    const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
    // A WebSocket is accepted only as a connection's first request, through the gate; a later one,
    // or a plain request to the events path, gets 426.
    if (!request.value("Upgrade").isEmpty() || path == kEventsPath.data()) {
        answer(makeResponder(request, socket), 426, compact(errorAnswer(426, "a WebSocket opens at /api/v1/events, on a new connection").body));
        return true;
    }
    // Page paths accept GET only, so POST / gets 405 and is not charged against the rate limit.
    if (const PageFile *file = pageFile(view(path))) {
        if (facts.method != "GET")
            answer(makeResponder(request, socket), 405, compact(errorAnswer(405, "method not allowed").body));
        else
            answerPage(makeResponder(request, socket), *file);
        return true;
    }
    // Only POSTs use up the per-address allowance; API GETs are not limited.
    if (facts.method == "POST" && !m_rates.take(request.remoteAddress().toString(), m_clock.elapsed())) {
        answer(makeResponder(request, socket), 429, compact(errorAnswer(429, tooFast()).body));
        return true;
    }
    const ApiAnswer result = routeApi(m_control, facts.method, view(path));
    answer(makeResponder(request, socket), result.status, compact(result.body));
    return true;
}

void RemoteServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    // Only a WebSocket asked for on a kept connection ends here (every request
    // is answered above): that connection is closed.
    socket->disconnectFromHost();
}

// --- WebSocket -----------------------------------------------------------------------

void RemoteServer::webSocketAsked(QTcpSocket *socket, const QByteArray &head)
{
    // Checked as an HTTP request would be, before the handshake is answered.
    const RequestHead fields = readRequestHead(view(head));
    // The head is parsed again from the gate's copy, since the socket has not consumed it yet.
    const QUrl target = QUrl::fromEncoded(QByteArray(fields.target.data(), qsizetype(fields.target.size())));
    RequestFacts facts;
    facts.method = "GET";
    facts.host = fields.host;
    facts.origin = fields.origin;
    const QUrlQuery query(target.query());
    const QByteArray token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    facts.token = view(token);
    facts.size = std::size_t(head.size());
    // Compares only the path, so a token in the query does not affect the match.
    if (target.path() != QLatin1String(kEventsPath.data())) {
        ConnectionGate::refuse(socket, 400, "a WebSocket opens at /api/v1/events");
        return;
    }
    if (const auto refusal = guardRequest(facts, m_access)) {
        ConnectionGate::refuse(socket, refusal->status, QByteArray::fromStdString(refusal->error));
        return;
    }
    m_gate->stopTiming(socket);
    // Drops sockets already destroyed, so handshakes that never open do not pile up.
    std::erase_if(m_upgrading, [](const QPointer<QTcpSocket> &s) { return s.isNull(); });
    m_upgrading.push_back(socket);
    m_webSockets.handleConnection(socket);
    // The head is already buffered in the socket, so readyRead is emitted for the WebSocket server
    // to read it now.
    emit socket->readyRead();
}

void RemoteServer::webSocketOpened()
{
    while (QWebSocket *socket = m_webSockets.nextPendingConnection()) {
        socket->setParent(this);
        // Its connection is the one from the same address and port.
        for (auto it = m_upgrading.begin(); it != m_upgrading.end(); ++it) {
            // The QWebSocket reports the same peer as its TCP socket; keepFor keeps that socket
            // alive until this QWebSocket is deleted after disconnect.
            if (*it && (*it)->peerPort() == socket->peerPort() && (*it)->peerAddress() == socket->peerAddress()) {
                m_gate->keepFor(*it, socket);
                m_upgrading.erase(it);
                break;
            }
        }
        // Messages and frames are capped at the same size as an HTTP request.
        socket->setMaxAllowedIncomingMessageSize(quint64(m_limits.gate.maxRequestBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(m_limits.gate.maxRequestBytes));
        m_listeners.push_back({socket, socket->peerAddress().toString(), m_clock.elapsed()});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { message(socket, text); });
        // A binary message counts as a sign of life, but the client is told to send JSON text.
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray &) {
            heard(socket);
            socket->sendTextMessage(QStringLiteral(R"({"type":"error","error":"messages are JSON text"})"));
        });
        connect(socket, &QWebSocket::pong, this, [this, socket] { heard(socket); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            std::erase_if(m_listeners, [socket](const Listener &l) { return l.socket == socket; });
            if (m_listeners.empty())
                m_pings.stop();
            socket->deleteLater();
        });
        if (!m_pings.isActive())
            m_pings.start();
        // The first state is sent right away, outside the throttle.
        socket->sendTextMessage(stateMessage(m_control.show.state()));
    }
}

void RemoteServer::message(QWebSocket *socket, const QString &text)
{
    heard(socket);
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                 [socket](const Listener &l) { return l.socket == socket; });
    // A message from a socket that is no longer listed is ignored.
    if (it == m_listeners.end())
        return;
    // Shares an allowance with POSTs from the same address, so a client cannot double its rate by
    // using both.
    if (!m_rates.take(it->address, m_clock.elapsed())) {
        socket->sendTextMessage(QString::fromUtf8(
            compact(QJsonObject{{"type", "error"}, {"error", QString::fromStdString(tooFast())}})));
        return;
    }
    socket->sendTextMessage(QString::fromUtf8(compact(answerSocketMessage(m_control, text.toUtf8()))));
}

void RemoteServer::heard(QWebSocket *socket)
{
    for (Listener &l : m_listeners)
        if (l.socket == socket)
            l.heardMs = m_clock.elapsed();
}

void RemoteServer::watchListeners()
{
    // A browser answers a ping by itself: a client that answers nothing for the
    // idle time is gone.
    const qint64 now = m_clock.elapsed();
    // Iterates a copy, because abort can emit disconnected, whose handler erases from m_listeners.
    // For example, with idle 30000 a client last heard more than 30000 ms ago is aborted, and any
    // other client is pinged.
    for (const Listener &l : std::vector<Listener>(m_listeners)) {
        if (now - l.heardMs > m_limits.gate.idle.count())
            l.socket->abort();
        else
            l.socket->ping();
    }
}

void RemoteServer::stateChanged()
{
    m_stateDirty = true;
    // The first change is sent at once and starts the throttle; changes during the throttle only
    // set m_stateDirty, and its timeout sends one state. At 10 states a second, changes at 0, 20
    // and 50 ms are sent at 0 and 100 ms.
    if (!m_stateThrottle.isActive())
        sendState();
}

void RemoteServer::sendState()
{
    m_stateDirty = false;
    // The throttle restarts even with no listeners, so a burst of changes still leads to one send
    // per interval.
    m_stateThrottle.start();
    if (m_listeners.empty())
        return;
    const QString text = stateMessage(m_control.show.state());
    for (const Listener &l : m_listeners)
        l.socket->sendTextMessage(text);
}

}  // namespace varnel::remote
