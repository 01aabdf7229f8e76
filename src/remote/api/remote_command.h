#pragma once
// The actions a remote surface may take, by the names the HTTP paths
// (`POST /api/v1/main/3`), the WebSocket messages (`{"op":"main","input":3}`)
// and show-control messages use. Each runs one operator action, so the device
// sees what the main window's button sends, and only where the window offers it
// for the model that answers.

#include "control/control.h"
#include "core/model/model_catalogue.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel::remote {

/// What a command's number is, and so how it is named and checked.
enum class Operand { None, Input, Key, TbarPosition, SwitchEffect, OnOff };

struct RemoteOp {
    std::string_view name;     ///< "main", "freeze/main", …
    Operand operand;
    std::string_view meaning;  ///< one line for the API's listing
    /// The operator action, with the command's number (0 without one).
    void (*run)(control::OperatorActions &actions, int n, const app::ModelFeatures &model);
};

/// Every command, in the order the API lists them.
std::span<const RemoteOp> remoteOps();
/// The command called `name`, if any.
const RemoteOp *findRemoteOp(std::string_view name);
/// The name a command's number goes by in a WebSocket message ("input", "key",
/// "position", "effect", "on"); empty for a command without a number.
std::string_view operandName(Operand operand);

/// Why a command was not run, with the HTTP status that says so.
struct CommandRefusal {
    int status;         ///< 400 bad number, 409 no device
    std::string error;  ///< what the client is told
};

/// Runs `op` with `value` (ignored for a command without a number) through the
/// operator actions. Refused, and nothing sent, when the device is not
/// connected, when the number is missing or out of range, or when the model
/// that answers does not offer it (an input it does not have, a hidden key).
std::optional<CommandRefusal> runRemoteCommand(control::Control &control, const RemoteOp &op,
                                               std::optional<long long> value);

}  // namespace varnel::remote
