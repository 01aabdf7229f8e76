/*
 * Turns one WebSocket text message into a remote command. It parses a JSON object, looks up "op",
 * and reads the numeric field that the op's operand names. Both go to runRemoteCommand, and any
 * refusal becomes the error reply.
 */
#include "remote/api/socket_message.h"

#include "remote/api/remote_command.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace varnel::remote {

namespace {

QJsonObject error(const QString &text)
{
    return QJsonObject{{"type", "error"}, {"error", text}};
}

}  // namespace

QJsonObject answerSocketMessage(control::Control &control, const QByteArray &text)
{
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return error(QStringLiteral("a message is a JSON object"));
    const QJsonObject message = document.object();
    const QString name = message.value(QStringLiteral("op")).toString();
    const QByteArray latin = name.toLatin1();
    // A missing or non-string "op" reads as empty and is reported as an unknown op.
    const RemoteOp *op = name.isEmpty() ? nullptr : findRemoteOp(std::string_view(latin.constData(), latin.size()));
    if (!op)
        return error(QStringLiteral("unknown op"));

    std::optional<long long> number;
    if (op->operand != Operand::None) {
        const std::string_view key = operandName(op->operand);
        const QJsonValue value = message.value(QLatin1String(key.data(), qsizetype(key.size())));
        // An absent number is passed on as none, and runRemoteCommand decides whether that is
        // acceptable.
        if (!value.isUndefined()) {
            const double d = value.toDouble(-1);
            // Only a JSON number that is whole and between 0 and 1e9 passes; "input":3.5 or
            // "input":"3" gets the error.
            if (!value.isDouble() || d != std::floor(d) || d < 0 || d > 1e9)
                return error(QStringLiteral("%1 is not a whole number").arg(QLatin1String(key.data(), qsizetype(key.size()))));
            number = static_cast<long long>(d);
        }
    }
    if (const auto refusal = runRemoteCommand(control, *op, number))
        return error(QString::fromStdString(refusal->error));
    return QJsonObject{{"type", "result"}, {"ok", true}};
}

}  // namespace varnel::remote
