/*
 * Holds the table of remote actions. Each entry has a name, the kind of number it takes, a meaning
 * for the action list and a function that calls OperatorActions. runRemoteCommand checks in order:
 * the device is connected and known (409), then a needed number is present and in the model's
 * range, then the model-specific limits for effect keys, the T-bar and freeze preview (400). Only
 * after all of these does it run the action. A refusal carries a status and an error text, which
 * the router sends back unchanged.
 */
#include "remote/api/remote_command.h"

#include <array>

namespace varnel::remote {

namespace {

using Actions = control::OperatorActions;
using Model = app::ModelFeatures;

constexpr std::array kOps{
    RemoteOp{"main", Operand::Input, "input n on main",
             [](Actions &a, int n, const Model &) { a.selectForMain(n); }},
    RemoteOp{"preview", Operand::Input, "input n on preview",
             [](Actions &a, int n, const Model &) { a.selectForPreview(n); }},
    RemoteOp{"take", Operand::None, "TAKE", [](Actions &a, int, const Model &) { a.take(); }},
    RemoteOp{"black", Operand::None, "Black on main, on or off",
             [](Actions &a, int, const Model &) { a.toggleBlack(); }},
    RemoteOp{"freeze/main", Operand::None, "FREEZE Main, on or off",
             [](Actions &a, int, const Model &m) { a.toggleFreezeMain(m.previewOutput); }},
    RemoteOp{"freeze/preview", Operand::None, "FREEZE Preview, on or off",
             [](Actions &a, int, const Model &) { a.toggleFreezePreview(); }},
    RemoteOp{"tbar", Operand::TbarPosition, "the T-bar at n, 0 (top) to 255",
             [](Actions &a, int n, const Model &) { a.moveTbar(n, false); }},
    RemoteOp{"key", Operand::Key, "effect key n (1 to 12) pressed",
             [](Actions &a, int n, const Model &) { a.pressEffectKey(n); }},
    RemoteOp{"transition", Operand::SwitchEffect, "the switch effect n (0 to 8)",
             [](Actions &a, int n, const Model &) { a.setTransition(std::uint32_t(n)); }},
    RemoteOp{"autotake", Operand::OnOff, "autotake off (0) or on (1)",
             [](Actions &a, int n, const Model &) { a.setAutotake(n == 1); }},
};

// Both ends are inclusive.
struct Range {
    long long low;
    long long high;
};

/// The numbers `operand` takes on `model`; an empty range where it takes none.
Range rangeOf(Operand operand, int model)
{
    switch (operand) {
    case Operand::Input:
        // Upper bound from the model. With 8 inputs, "main/9" is refused as "input 9 is not one of
        // 1 to 8 on this model".
        return {1, app::modelFeatures(model).inputs};
    case Operand::Key:
        return {1, app::kEffectKeyCount};
    case Operand::TbarPosition:
        return {0, control::kTbarTop};
    case Operand::SwitchEffect:
        return {0, 8};
    case Operand::OnOff:
        return {0, 1};
    case Operand::None:
        break;
    }
    // Low is above high, so every number falls outside this range.
    return {1, 0};
}

std::string rangeText(Range r)
{
    return std::to_string(r.low) + " to " + std::to_string(r.high);
}

}  // namespace

std::span<const RemoteOp> remoteOps()
{
    return kOps;
}

const RemoteOp *findRemoteOp(std::string_view name)
{
    // First exact match only; a prefix does not match.
    for (const RemoteOp &op : kOps)
        if (op.name == name)
            return &op;
    return nullptr;
}

std::string_view operandName(Operand operand)
{
    switch (operand) {
    case Operand::Input:
        return "input";
    case Operand::Key:
        return "key";
    case Operand::TbarPosition:
        return "position";
    case Operand::SwitchEffect:
        return "effect";
    case Operand::OnOff:
        return "on";
    case Operand::None:
        break;
    }
    // Operand::None has no name, so actionList adds no /{n} for it.
    return {};
}

std::optional<CommandRefusal> runRemoteCommand(control::Control &control, const RemoteOp &op,
                                               std::optional<long long> value)
{
    const control::ShowState &state = control.show.state();
    if (!state.linkConnected || !state.deviceKnown)
        return CommandRefusal{409, "device not connected"};
    const int model = state.model;
    const app::ModelFeatures &features = app::modelFeatures(model);
    int n = 0;
    // For actions without a number n stays 0; their run functions ignore it.
    if (op.operand != Operand::None) {
        const std::string name(operandName(op.operand));
        if (!value)
            return CommandRefusal{400, "the " + name + " number is missing"};
        const Range range = rangeOf(op.operand, model);
        if (*value < range.low || *value > range.high)
            return CommandRefusal{400, name + " " + std::to_string(*value) + " is not one of " +
                                           rangeText(range) + " on this model"};
        // The range check bounds the value, so the cast to int keeps it whole.
        n = int(*value);
    }
    // Checked after the range, so n is already 1 to kEffectKeyCount here.
    if (op.operand == Operand::Key && !app::effectSelectShown(model, n))
        return CommandRefusal{400, "effect key " + std::to_string(n) + " is not offered on this model"};
    if (op.operand == Operand::TbarPosition && !features.anyEffect())
        return CommandRefusal{400, "this model has no transition effect"};
    if (op.name == "freeze/preview" && !features.previewOutput)
        return CommandRefusal{400, "this model has no preview output"};

    // For autotake, only 1 turns it on; 0 turns it off.
    op.run(control.actions, n, features);
    return std::nullopt;
}

}  // namespace varnel::remote
