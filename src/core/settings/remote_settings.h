#pragma once
// The remote control's settings: whether the application serves its remote API
// and control page, on which port, to this computer only or to the network, and
// the access token clients must show. Saved in the settings file; the command
// line may set them for one run instead.

#include <QString>

namespace varnel::app {

inline constexpr int kDefaultRemotePort = 8420;

struct RemoteSettings {
    bool enabled = false;
    int port = kDefaultRemotePort;
    bool network = false;  ///< "The network" (every interface), else "This computer only"
    QString token;         ///< empty: none asked, which only this computer may do
    /// The address the command line named for this run (--remote-listen); empty:
    /// as `network` says. Never saved.
    QString listenAddress;

    bool operator==(const RemoteSettings &) const = default;
};

/// The address the server listens on: the run's own, else every interface for
/// the network, else 127.0.0.1.
QString remoteListenAddress(const RemoteSettings &settings);
/// Why the server may not serve as `settings` say (the network without a
/// token), else empty.
QString remoteRefusal(const RemoteSettings &settings);
/// A new access token from the system's random source: 32 hexadecimal digits.
QString newRemoteToken();
/// Whether `token` may be a token: 1 to 256 visible ASCII characters.
bool validRemoteToken(const QString &token);

}  // namespace varnel::app
