#pragma once
// RemoteServer: the remote API and the control page, served over HTTP and a
// WebSocket from inside the application. Every action goes through the control
// layer (so the device sees what the window sends) and every state is the show
// state the device reported. The gate in front bounds what a client can make it
// hold; the request guard decides who may ask.

#include "control/control.h"
#include "remote/api/action_rate.h"
#include "remote/api/request_guard.h"
#include "remote/server/connection_gate.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocketServer>

#include <memory>
#include <string>
#include <vector>

class QWebSocket;

namespace varnel::remote {

struct ServerLimits {
    GateLimits gate;
    int actionsPerSecond = 50;   ///< per client address, HTTP and WebSocket together
    int statesPerSecond = 20;    ///< state messages to a WebSocket client at most
};

class RemoteServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    RemoteServer(control::Control &control, RemoteAccess access, ServerLimits limits = {},
                 QObject *parent = nullptr);
    ~RemoteServer() override;

    /// Listens on `address` at the access's port (0: any free port, then kept).
    /// Returns why it could not, else empty.
    QString listen(const QHostAddress &address);
    quint16 port() const { return quint16(m_access.port); }
    /// Connections open now (HTTP and WebSocket).
    int clientCount() const { return m_gate->clientCount(); }

signals:
    void clientCountChanged(int count);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Listener {
        QWebSocket *socket;
        QString address;
        qint64 heardMs;
    };
    std::string tooFast() const;
    void webSocketAsked(QTcpSocket *socket, const QByteArray &head);
    void webSocketOpened();
    void message(QWebSocket *socket, const QString &text);
    void heard(QWebSocket *socket);
    void stateChanged();
    void sendState();
    void watchListeners();

    control::Control &m_control;
    RemoteAccess m_access;
    ServerLimits m_limits;
    ConnectionGate *m_gate;  ///< owned by the HTTP server once bound
    std::vector<QPointer<QTcpSocket>> m_upgrading;  ///< connections whose handshake runs
    QWebSocketServer m_webSockets;
    std::vector<Listener> m_listeners;
    ActionRates m_rates;
    QElapsedTimer m_clock;
    QTimer m_stateThrottle;
    QTimer m_pings;
    bool m_stateDirty = false;
    int m_showListener = 0;
};

}  // namespace varnel::remote
