#pragma once
// The remote server as the command line asks for it for this run:
//   --remote-port PORT       listen on 127.0.0.1:PORT (0: any free port)
//   --remote-listen ADDRESS  listen on that address instead
//   --remote-token TOKEN     ask every client for TOKEN
// Listening beyond this computer without a token is refused.

#include "core/settings/remote_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace varnel::remote {

struct LaunchArguments {
    /// The server for this run (on, with the address named); empty: no remote option was given.
    std::optional<app::RemoteSettings> remote;
    QString error;                       ///< why the command line is refused (exit status 2)
    QString help;                        ///< --help was asked: this text, then exit 0
};

/// Reads the program's arguments (`arguments[0]` is the program).
LaunchArguments readLaunchArguments(const QStringList &arguments);

}  // namespace varnel::remote
