#pragma once
// The remote server as the command line asks for it for this run:
//   --remote-port PORT       listen on 127.0.0.1:PORT (0: any free port)
//   --remote-listen ADDRESS  listen on that address instead
//   --remote-token TOKEN     ask every client for TOKEN
// Listening beyond this computer without a token is refused.

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace varnel::remote {

inline constexpr int kDefaultRemotePort = 8420;

struct RemoteLaunch {
    QHostAddress address{QHostAddress::LocalHost};
    int port = kDefaultRemotePort;
    QString token;
    /// Whether the address reaches beyond this computer.
    bool network() const { return !address.isLoopback(); }
};

struct LaunchArguments {
    std::optional<RemoteLaunch> remote;  ///< empty: no remote option was given
    QString error;                       ///< why the command line is refused (exit status 2)
    QString help;                        ///< --help was asked: this text, then exit 0
};

/// Reads the program's arguments (`arguments[0]` is the program).
LaunchArguments readLaunchArguments(const QStringList &arguments);

/// Why `launch` may not be served, else empty.
QString launchRefusal(const RemoteLaunch &launch);

}  // namespace varnel::remote
