/*
 * Builds the JSON snapshot of the show state. For an unknown device the helpers give a null model
 * and empty input and key lists. Otherwise the lists follow the answering model: its input count,
 * and the keys effectSelectShown allows.
 */
#include "remote/api/state_json.h"

#include "control/effect_slots.h"
#include "core/model/model_catalogue.h"

#include <QJsonArray>

namespace varnel::remote {

namespace {

QJsonValue modelName(const control::ShowState &state)
{
    if (!state.deviceKnown)
        return QJsonValue::Null;
    const std::string_view code = app::modelEntry(state.model).code;
    return QString::fromUtf8(code.data(), qsizetype(code.size()));
}

QJsonArray inputs(const control::ShowState &state)
{
    QJsonArray list;
    // Inputs are numbered from 1, with the name at sourceNames[n-1]; a model with 4 inputs gives
    // entries 1 to 4, each flagged for whether it is on main or preview.
    const int count = state.deviceKnown ? app::modelFeatures(state.model).inputs : 0;
    for (int n = 1; n <= count; ++n)
        list.append(QJsonObject{{"input", n},
                                {"name", state.sourceNames[std::size_t(n - 1)]},
                                {"main", state.mainSource == std::uint32_t(n)},
                                {"preview", state.previewSource == std::uint32_t(n)}});
    return list;
}

QJsonArray keys(const control::ShowState &state)
{
    QJsonArray list;
    if (!state.deviceKnown)
        return list;
    // Key numbers run from 1 to kEffectKeyCount, and only those effectSelectShown accepts for this
    // model are listed.
    for (int k = 1; k <= app::kEffectKeyCount; ++k)
        if (app::effectSelectShown(state.model, k))
            list.append(k);
    return list;
}

}  // namespace

QJsonObject stateJson(const control::ShowState &state)
{
    // The T-bar position and transition type go out as plain integers; the effect type goes out as
    // its caption text.
    return QJsonObject{
        {"link", state.linkConnected ? "connected" : "disconnected"},
        {"model", modelName(state)},
        {"inputs", inputs(state)},
        {"black", state.black},
        {"freeze", QJsonObject{{"main", state.freezeMain}, {"preview", state.freezePreview}}},
        {"tbar", int(state.tbarPosition)},
        {"transitionRunning", state.transitionRunning},
        {"transition", int(state.transitionType)},
        {"effect", QJsonObject{{"type", QString::fromLatin1(control::effectCaption(state.effectType))},
                               {"memory", int(state.effectKey)},
                               {"onAir", state.effectOnAir}}},
        {"keys", keys(state)},
    };
}

}  // namespace varnel::remote
