#pragma once
// The show state as a remote surface reads it (`GET /api/v1/state`, and the
// WebSocket's "state" messages): what the device reported, the operator's names
// for the inputs, and only the inputs and keys the model has.

#include "control/show_state.h"

#include <QJsonObject>

namespace varnel::remote {

QJsonObject stateJson(const control::ShowState &state);

}  // namespace varnel::remote
