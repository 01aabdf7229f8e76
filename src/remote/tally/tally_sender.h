#pragma once
// TallySender: the show's tally sent as TSL UMD 5.0 to every destination, one
// display per input and one packet per display: a display when it changes, and
// every display again each second so that a receiver started later catches up.
// A TCP destination is reconnected after a drop, in the background; what falls
// while it is away is not queued (the next repeat carries the present).

#include "control/show_feed.h"
#include "remote/tally/tsl_umd.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <memory>
#include <vector>

class QTcpSocket;

namespace varnel::remote {

struct TallyDestination {
    QHostAddress address;
    quint16 port = 0;
    bool tcp = false;
};

/// "HOST:PORT" (an IP address; IPv6 in brackets), else nothing.
std::optional<TallyDestination> tallyDestination(const QString &text, bool tcp = false);

struct TallyOptions {
    int screen = 0;
    int indexOffset = 0;
    std::chrono::milliseconds repeat{1000};
    std::chrono::milliseconds reconnect{1000};
};

class TallySender : public QObject {
    Q_OBJECT
public:
    TallySender(control::ShowFeed &feed, std::vector<TallyDestination> destinations, TallyOptions options = {},
                QObject *parent = nullptr);
    ~TallySender() override;

private:
    struct Stream;
    void stateChanged(const control::ShowState &state);
    void sendAll();
    void send(const TallyDisplay &display);
    void connectStream(Stream &stream);

    control::ShowFeed &m_feed;
    TallyOptions m_options;
    std::vector<TallyDestination> m_datagrams;
    std::vector<std::unique_ptr<Stream>> m_streams;
    QUdpSocket m_udp;
    QTimer m_repeat;
    std::vector<TallyDisplay> m_shown;
    int m_listener = 0;
};

}  // namespace varnel::remote
