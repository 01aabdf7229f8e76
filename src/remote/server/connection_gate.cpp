/*
 * Accepts each TCP connection itself, counts and watches it, and passes it on only once its first
 * request head is whole and within the size limit. On each readyRead, bytesArrived peeks at the
 * unread bytes and tracks how many have arrived since the last whole request. handOver then either
 * queues the socket for the bound HTTP server or emits webSocketAsked. While any client is
 * watched, a sweep timer aborts timed connections that have been silent longer than the idle
 * limit. A watch stays in m_clients until its socket is destroyed or turned away, and
 * clientCountChanged follows each change of that count.
 */
#include "remote/server/connection_gate.h"

#include "remote/api/request_head.h"

#include <QTcpSocket>

#include <algorithm>

namespace varnel::remote {

namespace {

// Dynamic property that keepFor sets on a socket; the disconnected handler installed in handOver
// reads it to decide whether to delete the socket.
constexpr const char *kUpgraded = "varnelUpgraded";

// Reason phrase for the status line that refuse writes; any status not listed gets "Error", so 429
// is sent as "HTTP/1.1 429 Error".
QByteArray statusText(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 413: return "Content Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

}  // namespace

ConnectionGate::ConnectionGate(GateLimits limits, QObject *parent) : QTcpServer(parent), m_limits(limits)
{
    m_clock.start();
    // A quarter of the idle time: a silent client goes at most 25 % late.
    m_sweep.setInterval(std::max<std::chrono::milliseconds>(m_limits.idle / 4, std::chrono::milliseconds(20)));
    connect(&m_sweep, &QTimer::timeout, this, &ConnectionGate::sweep);
}

void ConnectionGate::refuse(QTcpSocket *socket, int status, const QByteArray &error)
{
    const QByteArray body = "{\"error\":\"" + error + "\"}";
    // The Content-Length matches the JSON body, and Connection: close tells the client that no
    // further request will be read.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void ConnectionGate::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The check runs before the insert, so with maxClients 32 the 33rd concurrent connection gets
    // the 503. Refused sockets never enter m_clients but still delete themselves on disconnect.
    if (clientCount() >= m_limits.maxClients) {
        refuse(socket, 503, "too many clients");
        return;
    }
    // Held no longer than a few requests' worth: a client that floods is cut off.
    socket->setReadBufferSize(4 * m_limits.maxRequestBytes);
    // heardMs starts at connect time, so the idle limit counts from the connection until the first
    // whole request arrives.
    m_clients.insert(socket, Watch{m_clock.elapsed()});
    // forget runs from destroyed, so every way a socket ends removes its watch; it takes QObject *
    // because at that point the object is no longer a QTcpSocket.
    connect(socket, &QObject::destroyed, this, &ConnectionGate::forget);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { bytesArrived(socket); });
    if (!m_sweep.isActive())
        m_sweep.start();
    emit clientCountChanged(clientCount());
}

void ConnectionGate::bytesArrived(QTcpSocket *socket)
{
    const auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    Watch &watch = *it;
    const qint64 available = socket->bytesAvailable();
    // Counts only growth of the unread buffer since the HTTP server last read. For example, with
    // 100 bytes left after the last read and 250 available now, pending grows by 150.
    watch.pending += std::max<qint64>(0, available - watch.leftAfterRead);
    watch.leftAfterRead = available;
    // After hand-over the HTTP server parses requests itself; the gate only caps the bytes per
    // request, and requestDone resets that count.
    if (watch.handedOver) {
        if (watch.pending > m_limits.maxRequestBytes)
            turnAway(socket, 413, "request too large");
        return;
    }

    // Peeking one byte past the limit tells an over-long unfinished head apart from one exactly at
    // the limit. Nothing is consumed, so the HTTP server or WebSocket handler later reads the same
    // bytes.
    const QByteArray bytes = socket->peek(m_limits.maxRequestBytes + 1);
    const RequestHead head = readRequestHead(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!head.complete) {
        if (bytes.size() > m_limits.maxRequestBytes)
            turnAway(socket, 413, "request too large");
        return;
    }
    // Head and declared body count together. With a 16384-byte limit, a 300-byte head and a
    // Content-Length of 16100 give 16400, so 413 is sent before the body arrives.
    if (head.badContentLength)
        turnAway(socket, 400, "bad Content-Length");
    else if (qint64(head.size + head.contentLength.value_or(0)) > m_limits.maxRequestBytes)
        turnAway(socket, 413, "request too large");
    else
        handOver(socket, bytes.left(qsizetype(head.size)), head.webSocketUpgrade);
}

// Records what the HTTP server left unread, so the next bytesArrived counts only bytes that are
// new.
void ConnectionGate::afterRead(QTcpSocket *socket)
{
    const auto it = m_clients.find(socket);
    if (it != m_clients.end())
        it->leftAfterRead = socket->bytesAvailable();
}

void ConnectionGate::handOver(QTcpSocket *socket, const QByteArray &head, bool webSocket)
{
    Watch &watch = m_clients[socket];
    watch.handedOver = true;
    if (webSocket) {
        // Removes the gate's readyRead handler so that only the WebSocket server reads the socket
        // from here on.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        // A connection that became a WebSocket lives as long as its WebSocket
        // (keepFor); one that never became one is let go here.
        disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forget(socket);
            if (!socket->property(kUpgraded).toBool())
                socket->deleteLater();
        });
        emit webSocketAsked(socket, head);
        return;
    }
    // The HTTP server's reader runs after bytesArrived and before afterRead.
    addPendingConnection(socket);
    // newConnection makes the bound HTTP server take the pending socket and connect its reader.
    // afterRead is connected after that reader, so Qt's connection order runs it second.
    emit newConnection();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { afterRead(socket); });
    // The head is already buffered, so readyRead is emitted now instead of waiting for more bytes
    // to arrive.
    emit socket->readyRead();
}

// From here, disconnecting no longer deletes the socket; it is deleted when owner is destroyed.
void ConnectionGate::keepFor(QTcpSocket *socket, QObject *owner)
{
    socket->setProperty(kUpgraded, true);
    connect(owner, &QObject::destroyed, socket, &QObject::deleteLater);
}

void ConnectionGate::requestDone(QTcpSocket *socket)
{
    const auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    it->heardMs = m_clock.elapsed();
    it->pending = 0;
}

void ConnectionGate::stopTiming(QTcpSocket *socket)
{
    const auto it = m_clients.find(socket);
    if (it != m_clients.end())
        it->timed = false;
}

void ConnectionGate::turnAway(QTcpSocket *socket, int status, const QByteArray &error)
{
    // Drops every connection from this socket to the gate, including destroyed→forget, so forget
    // is called directly. The slot is freed at once rather than when the socket is destroyed.
    socket->disconnect(this);
    forget(socket);
    refuse(socket, status, error);
}

void ConnectionGate::forget(QObject *socket)
{
    // remove returns 0 for an unknown socket, so a second call (turnAway, then destroyed) changes
    // and emits nothing.
    if (m_clients.remove(socket)) {
        if (m_clients.isEmpty())
            m_sweep.stop();
        emit clientCountChanged(clientCount());
    }
}

void ConnectionGate::sweep()
{
    const qint64 now = m_clock.elapsed();
    QList<QTcpSocket *> silent;
    // Collected first and aborted afterwards: abort can emit disconnected, whose hand-over handler
    // calls forget and would change m_clients during the loop. For example, with idle 30000,
    // heardMs 1000 and now 31001, the gap of 30000 plus one exceeds the limit.
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        if (it->timed && now - it->heardMs > m_limits.idle.count())
            silent.append(static_cast<QTcpSocket *>(it.key()));  // alive: the dead are forgotten
    for (QTcpSocket *socket : silent)
        socket->abort();
}

}  // namespace varnel::remote
