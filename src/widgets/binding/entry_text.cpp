/*
 * Produces the error text for a bad edit entry and parses a signed decimal integer.
 */
#include "widgets/binding/entry_text.h"

#include <QRegularExpression>

namespace varnel::picture {

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

bool parseDecimalInteger(const QString &text, int &value)
{
    // The pattern rejects "1.5", "12abc", hex and empty text. toInt then rejects values beyond
    // int. On failure, value is left untouched.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

}  // namespace varnel::picture
