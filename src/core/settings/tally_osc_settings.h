#pragma once
// This computer's tally and show-control links: where the tally goes over
// TSL UMD 5.0 (UDP and TCP destinations, the screen index and the offset of the
// display indexes) and how OSC is heard (port, this computer only or the
// network with its allowed senders, where feedback always goes). Saved in the
// settings file beside the remote control; the command line may set them for
// one run instead.

#include <QString>
#include <QStringList>

#include <optional>

namespace varnel::app {

inline constexpr int kDefaultOscPort = 9000;
/// TSL UMD 5.0 holds screen and display indexes in 16 bits; 0xFFFF means every screen.
inline constexpr int kMaxTallyIndex = 0xFFFE;

struct TallySettings {
    bool enabled = false;
    QStringList udp;  ///< "HOST:PORT" each
    QStringList tcp;  ///< "HOST:PORT" each
    int screen = 0;
    int indexOffset = 0;  ///< display index = input - 1 + offset

    bool operator==(const TallySettings &) const = default;
};

struct OscSettings {
    bool enabled = false;
    int port = kDefaultOscPort;
    bool network = false;        ///< "The network" (every interface), else "This computer only"
    QStringList allowedSenders;  ///< IP addresses heard beyond this computer
    QStringList feedback;        ///< "HOST:PORT" each: feedback always goes there
    /// The address the command line named for this run (--osc-listen); empty:
    /// as `network` says. Never saved.
    QString listenAddress;

    bool operator==(const OscSettings &) const = default;
};

struct HostPort {
    QString host;  ///< an IP address, IPv6 without brackets
    int port = 0;
};

/// "HOST:PORT" with an IP address (IPv6 in brackets) and a port 1..65535, else nothing.
std::optional<HostPort> parseHostPort(const QString &text);
/// A comma-separated list of "HOST:PORT" (blanks around each allowed, an empty
/// text an empty list), else nothing and `bad` names the first wrong entry.
std::optional<QStringList> parseHostPortList(const QString &text, QString *bad = nullptr);
/// A comma-separated list of IP addresses, as parseHostPortList.
std::optional<QStringList> parseAddressList(const QString &text, QString *bad = nullptr);
/// A list as the settings file and the page show it: "a, b".
QString joinedList(const QStringList &list);

/// The address OSC listens on: the run's own, else every interface for the
/// network, else 127.0.0.1.
QString oscListenAddress(const OscSettings &settings);
/// Why OSC may not listen as `settings` say (the network without a sender it
/// may hear), else empty.
QString oscRefusal(const OscSettings &settings);

}  // namespace varnel::app
