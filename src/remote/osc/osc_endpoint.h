#pragma once
// OscEndpoint: Open Sound Control over UDP. It listens on one address (this
// computer's loopback unless told otherwise; on the network only the allowed
// senders are heard, as OSC has no authentication), runs each message through
// the control layer, and sends feedback to subscribers (for ten minutes after
// each "/varnel/subscribe") and to fixed destinations:
//   /varnel/tally/main i, /varnel/tally/preview i   on change
//   /varnel/link s                                 "connected" / "disconnected"
//   /varnel/name i s                               each input's name, after a subscribe and on rename
// What is dropped (malformed, unknown, wrong type, out of range, a sender not
// allowed, too fast) is counted.
//
// liblo encodes and decodes; the socket is Qt's, because liblo 0.31's server
// binds every interface and cannot be held to one address.

#include "control/control.h"
#include "remote/api/action_rate.h"
#include "remote/tally/tally_sender.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <chrono>
#include <vector>

namespace varnel::remote {

struct OscMessage;

struct OscOptions {
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = 0;  ///< 0: any free port
    /// Senders heard when listening beyond this computer (loopback always is).
    std::vector<QHostAddress> allowedSenders;
    /// Where feedback always goes.
    std::vector<TallyDestination> feedback;
    std::chrono::milliseconds subscription{std::chrono::minutes(10)};
    int actionsPerSecond = 50;  ///< per sender address
    int maxSubscribers = 32;
};

class OscEndpoint : public QObject {
    Q_OBJECT
public:
    OscEndpoint(control::Control &control, OscOptions options, QObject *parent = nullptr);
    ~OscEndpoint() override;

    /// Starts listening; returns why it could not, else empty.
    QString listen();
    quint16 port() const { return m_socket.localPort(); }
    /// Messages dropped since the start.
    int dropped() const { return m_dropped; }
    /// Messages run since the start (their writes to the device are done).
    int taken() const { return m_taken; }
    /// One datagram as the socket hands it on: from a sender not heard, or
    /// malformed, it is dropped; else each message runs.
    void heard(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort);

signals:
    /// A message ran or was dropped.
    void countsChanged();

private:
    struct Peer {
        QHostAddress address;
        quint16 port;
        qint64 untilMs;  ///< for a subscriber; fixed destinations never end
    };
    void readPending();
    bool senderAllowed(const QHostAddress &sender) const;
    void subscribe(const QHostAddress &sender, quint16 senderPort);
    void drop();
    void stateChanged(const control::ShowState &state);
    void sendEverything(const Peer &peer, const control::ShowState &state);
    void send(const Peer &peer, const QByteArray &datagram);
    std::vector<Peer> listeners();

    control::Control &m_control;
    OscOptions m_options;
    QUdpSocket m_socket;
    QElapsedTimer m_clock;
    ActionRates m_rates;
    std::vector<Peer> m_subscribers;
    control::ShowState m_told;
    int m_listener = 0;
    int m_dropped = 0;
    int m_taken = 0;
};

}  // namespace varnel::remote
