#pragma once
// The remote API, version 1, as plain C++: a request's method and path in, a
// status and a JSON body out. The HTTP server around it reads sockets; the
// guard (request_guard.h) has already passed the request.
//
//   GET  /api/v1/state             the show state
//   GET  /api/v1/actions           the actions below, with what each takes
//   POST /api/v1/<action>[/<n>]    one action ("main/3", "take", "freeze/main")

#include "control/control.h"

#include <QJsonObject>

#include <optional>
#include <string_view>

namespace varnel::remote {

struct ApiAnswer {
    int status;
    QJsonObject body;
};

/// An answer that says what is wrong: {"error": text}.
ApiAnswer errorAnswer(int status, std::string_view error);

ApiAnswer routeApi(control::Control &control, std::string_view method, std::string_view path);

/// A whole decimal number (digits only, at most nine), else nothing.
std::optional<long long> decimalNumber(std::string_view text);

}  // namespace varnel::remote
