/*
 * Shared entry helpers for the bindings: the message for a non-integer entry, a strict decimal
 * parse, and the one process-wide sink that shows entry errors.
 */
#include "picture/binding/driver_hooks.h"

#include <QMessageBox>
#include <QApplication>
#include <QRegularExpression>

namespace varnel::picture {

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

bool parseDecimalInteger(const QString &text, int &value)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    // Text that passes the pattern can still overflow int (e.g. "99999999999"); toInt then fails
    // and value is left unchanged.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

MessageSink &messageSink()
{
    static MessageSink sink = [](QWidget *parent, const QString &text) {
        QMessageBox::warning(parent, QApplication::applicationName(), text);
    };
    return sink;
}

}  // namespace varnel::picture
