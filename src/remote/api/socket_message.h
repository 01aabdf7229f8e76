#pragma once
// One message a WebSocket client sends ({"op":"main","input":3}, {"op":"take"}),
// run as the same action its HTTP path runs, and the answer it gets:
// {"type":"result","ok":true} or {"type":"error","error":"…"}.

#include "control/control.h"

#include <QByteArray>
#include <QJsonObject>

namespace varnel::remote {

QJsonObject answerSocketMessage(control::Control &control, const QByteArray &text);

}  // namespace varnel::remote
