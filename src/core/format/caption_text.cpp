/*
 * Returns a copy of the text with each '&' doubled; the argument stays unchanged.
 */
#include "core/format/caption_text.h"

namespace varnel::app {

QString literalCaption(const QString &text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace varnel::app
