/*
 * Maps one decoded OSC message to a remote command. The address after "/varnel/" names the op, and
 * the arguments are checked and converted according to the op's operand kind. runRemoteCommand
 * does the rest, and its refusal becomes the drop reason.
 */
#include "remote/osc/osc_commands.h"

#include "control/operator_actions.h"
#include "remote/api/remote_command.h"

#include <cmath>

namespace varnel::remote {

namespace {

constexpr std::string_view kOscPrefix = "/varnel/";

OscOutcome dropped(std::string why)
{
    return {OscOutcome::Dropped, std::move(why)};
}

bool oneArgument(const OscMessage &m, char type)
{
    return m.args.size() == 1 && m.args[0].type == type;
}

}  // namespace

OscOutcome runOscMessage(control::Control &control, const OscMessage &message)
{
    const std::string_view path = message.path;
    if (!path.starts_with(kOscPrefix))
        return dropped("unknown address");
    const std::string_view name = path.substr(kOscPrefix.size());
    if (name == "subscribe")
        return message.args.empty() ? OscOutcome{OscOutcome::Subscribe, {}} : dropped("subscribe takes no argument");

    const RemoteOp *op = findRemoteOp(name);
    if (!op)
        return dropped("unknown address");
    std::optional<long long> value;
    const bool freeze = name == "freeze/main" || name == "freeze/preview";
    if (freeze) {
        // Here the freeze is set, not pressed: pressed only when it is not so already.
        if (!oneArgument(message, 'i') || message.args[0].i < 0 || message.args[0].i > 1)
            return dropped("a freeze takes 0 or 1");
        const control::ShowState &state = control.show.state();
        const bool on = name == "freeze/main" ? state.freezeMain : state.freezePreview;
        // The freeze op toggles, so it runs only when the wanted state differs; with the link down
        // it is passed on for runRemoteCommand to decide.
        if (on == (message.args[0].i == 1) && state.linkConnected)
            return {OscOutcome::Done, {}};
    } else if (op->operand == Operand::TbarPosition) {
        if (!oneArgument(message, 'f') || !std::isfinite(message.args[0].f) || message.args[0].f < 0.0f ||
            message.args[0].f > 1.0f)
            return dropped("the T-bar takes a float from 0.0 to 1.0");
        // The float scales to the T-bar's integer range: 0.0 gives 0, 1.0 gives kTbarTop, and
        // values between are rounded to the nearest integer.
        value = std::lround(double(message.args[0].f) * control::kTbarTop);
    } else if (op->operand == Operand::None) {
        if (!message.args.empty())
            return dropped(std::string(name) + " takes no argument");
    } else {
        if (!oneArgument(message, 'i'))
            return dropped(std::string(name) + " takes one int32");
        // The int32 is passed on unchecked here; runRemoteCommand checks its range.
        value = message.args[0].i;
    }
    if (const auto refusal = runRemoteCommand(control, *op, value))
        return dropped(refusal->error);
    return {OscOutcome::Done, {}};
}

}  // namespace varnel::remote
