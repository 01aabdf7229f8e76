/*
 * Turns a method and path into a status and JSON body. "state" and "actions" answer GET, and any
 * other path under the prefix is looked up as a remote action and run on POST. The action list
 * comes from remoteOps(), with /{n} added to each action that takes a number. The path is checked
 * before the method, so a bad path gives 404 or 400 even for a GET.
 */
#include "remote/api/api_router.h"

#include "remote/api/remote_command.h"
#include "remote/api/state_json.h"

#include <QJsonArray>

#include <algorithm>
#include <cctype>

namespace varnel::remote {

namespace {

constexpr std::string_view kApiPrefix = "/api/v1/";

QJsonArray actionList()
{
    QJsonArray list;
    for (const RemoteOp &op : remoteOps()) {
        const std::string_view operand = operandName(op.operand);
        QString path = QStringLiteral("/api/v1/") + QString::fromLatin1(op.name.data(), qsizetype(op.name.size()));
        if (!operand.empty())
            path += QStringLiteral("/{n}");
        list.append(QJsonObject{{"path", path},
                                {"meaning", QString::fromLatin1(op.meaning.data(), qsizetype(op.meaning.size()))}});
    }
    return list;
}

ApiAnswer wrongMethod()
{
    return errorAnswer(405, "method not allowed");
}

}  // namespace

ApiAnswer errorAnswer(int status, std::string_view error)
{
    return {status, QJsonObject{{"error", QString::fromUtf8(error.data(), qsizetype(error.size()))}}};
}

std::optional<long long> decimalNumber(std::string_view text)
{
    // Nine digits keep the value below one billion, so the sum cannot overflow; empty text, signs
    // and spaces are refused.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

ApiAnswer routeApi(control::Control &control, std::string_view method, std::string_view path)
{
    if (!path.starts_with(kApiPrefix))
        return errorAnswer(404, "no such path");
    const std::string_view rest = path.substr(kApiPrefix.size());
    if (rest == "state" || rest == "actions") {
        if (method != "GET")
            return wrongMethod();
        if (rest == "state")
            return {200, stateJson(control.show.state())};
        return {200, QJsonObject{{"actions", actionList()}}};
    }

    // "<action>" or "<action>/<n>": an action's own name may hold a '/'.
    const RemoteOp *op = findRemoteOp(rest);
    std::optional<long long> number;
    // An exact name without a number, such as "take" or "freeze/main", skips this block. Otherwise
    // the path splits at its last '/': "main/3" gives main with 3, "main" alone gives 400 for the
    // missing number, and "take/3" gives 404 because take takes no number.
    if (!op || op->operand != Operand::None) {
        const auto slash = rest.rfind('/');
        if (!op && slash != std::string_view::npos)
            op = findRemoteOp(rest.substr(0, slash));
        if (!op || op->operand == Operand::None)
            return errorAnswer(404, "no such path");
        if (slash == std::string_view::npos || rest.substr(0, slash) != op->name)
            return errorAnswer(400, "the " + std::string(operandName(op->operand)) + " number is missing");
        number = decimalNumber(rest.substr(slash + 1));
        // The echoed text is cut to 20 characters.
        if (!number)
            return errorAnswer(400, "'" + std::string(rest.substr(slash + 1)).substr(0, 20) + "' is not a number");
    }
    if (method != "POST")
        return wrongMethod();
    if (const auto refusal = runRemoteCommand(control, *op, number))
        return errorAnswer(refusal->status, refusal->error);
    // 202 once runRemoteCommand has raised no refusal.
    return {202, QJsonObject{{"ok", true}}};
}

}  // namespace varnel::remote
