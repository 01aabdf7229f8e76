#pragma once
// The remote server as the command line asks for it for this run:
//   --remote-port PORT       listen on 127.0.0.1:PORT (0: any free port)
//   --remote-listen ADDRESS  listen on that address instead
//   --remote-token TOKEN     ask every client for TOKEN
//   --tally-tsl HOST:PORT    send the tally over TSL UMD 5.0 (UDP) there (repeatable)
//   --osc-port PORT          hear OSC on 127.0.0.1:PORT (0: any free port)
//   --osc-feedback HOST:PORT send OSC feedback there (repeatable)
//   --osc-listen ADDRESS     hear OSC on that address instead; beyond this
//                            computer only from the senders --osc-allow names
//   --osc-allow ADDRESS      a sender heard beyond this computer (repeatable)
// Listening beyond this computer without a token is refused.

#include "core/settings/remote_settings.h"
#include "core/settings/tally_osc_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace varnel::remote {

struct LaunchArguments {
    /// The server for this run (on, with the address named); empty: no remote option was given.
    std::optional<app::RemoteSettings> remote;
    /// The tally for this run (on, to the UDP destinations named); empty: no tally option was given.
    std::optional<app::TallySettings> tally;
    /// OSC for this run (on, with the address named); empty: no OSC option was given.
    std::optional<app::OscSettings> osc;
    QString error;                       ///< why the command line is refused (exit status 2)
    QString help;                        ///< --help was asked: this text, then exit 0
};

/// Reads the program's arguments (`arguments[0]` is the program).
LaunchArguments readLaunchArguments(const QStringList &arguments);

}  // namespace varnel::remote
