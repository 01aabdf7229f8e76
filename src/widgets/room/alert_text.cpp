#include "widgets/room/alert_text.h"

namespace varnel::app {

void AlertText::show(const QString &text)
{
    if (m_storing)
        m_remembered = text;
    else
        setShown(text);
}

void AlertText::setStoring(bool storing)
{
    if (storing == m_storing) {
        if (storing)  // a repeated 1 keeps the text remembered at the first one
            setShown(QString::fromLatin1(kStoring));
        return;
    }
    m_storing = storing;
    if (storing) {
        m_remembered = m_shown;
        setShown(QString::fromLatin1(kStoring));
        return;
    }
    // A remembered storing text must not outlive the storing.
    const bool wasStoringText = m_remembered.compare(QLatin1String(kStoring), Qt::CaseInsensitive) == 0;
    setShown(wasStoringText ? QString::fromLatin1(kIdle) : m_remembered);
    m_remembered.clear();
}

void AlertText::setShown(const QString &text)
{
    m_shown = text;
    if (changed)
        changed(m_shown);
}

}  // namespace varnel::app
