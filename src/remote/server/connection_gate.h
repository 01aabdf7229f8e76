#pragma once
// ConnectionGate: the remote server's listening socket, and what a connection
// must keep to while it lives: at most `maxClients` at once (the next one is told
// 503 and closed), requests no larger than `maxRequestBytes` (413, closed), and
// no longer than `idle` without a whole request (closed). The HTTP server sees a
// connection once its first request head is whole; a first request that asks
// for a WebSocket goes to the server's own handler instead.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QTcpServer>
#include <QTimer>

#include <chrono>

class QTcpSocket;

namespace varnel::remote {

struct GateLimits {
    int maxClients = 32;
    qint64 maxRequestBytes = 16 * 1024;
    std::chrono::milliseconds idle{30'000};
};

class ConnectionGate : public QTcpServer {
    Q_OBJECT
public:
    explicit ConnectionGate(GateLimits limits, QObject *parent = nullptr);

    int clientCount() const { return int(m_clients.size()); }

    /// A whole request arrived on `socket`: its silence and its size count again from here.
    void requestDone(QTcpSocket *socket);
    /// `socket` now carries a WebSocket, whose own watch (pings) times it.
    void stopTiming(QTcpSocket *socket);
    /// `socket` became the WebSocket `owner`: it goes when the WebSocket goes.
    void keepFor(QTcpSocket *socket, QObject *owner);

    /// Answers `status` with {"error": text} and closes the connection.
    static void refuse(QTcpSocket *socket, int status, const QByteArray &error);

signals:
    /// The first request of `socket` asks for a WebSocket; `head` is its head,
    /// still unread in the socket.
    void webSocketAsked(QTcpSocket *socket, const QByteArray &head);
    void clientCountChanged(int count);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Watch {
        qint64 heardMs = 0;         ///< when the last whole request came (or the connection)
        qint64 pending = 0;         ///< bytes since then
        qint64 leftAfterRead = 0;   ///< unread bytes once the HTTP server had read
        bool handedOver = false;
        bool timed = true;
    };
    void bytesArrived(QTcpSocket *socket);
    void afterRead(QTcpSocket *socket);
    void handOver(QTcpSocket *socket, const QByteArray &head, bool webSocket);
    void forget(QObject *socket);
    /// Refuses and stops counting the connection at once.
    void turnAway(QTcpSocket *socket, int status, const QByteArray &error);
    void sweep();

    GateLimits m_limits;
    // Keyed by QObject: a socket is forgotten from its `destroyed`, when it is one no longer.
    QHash<QObject *, Watch> m_clients;
    QElapsedTimer m_clock;
    QTimer m_sweep;
};

}  // namespace varnel::remote
