/*
 * Turns the LOCK register into key-locking captions and into the value a click sends, and formats
 * the stand-by delay; bit 0 is the menu keys and bit 1 the input keys.
 */
#include "app/system/system_texts.h"

namespace varnel::app {

namespace {

QString state(bool locked)
{
    return locked ? QStringLiteral("Locked") : QStringLiteral("Unlock");
}

}  // namespace

QString lockCaption(LockItem item, std::uint32_t lock)
{
    switch (item) {
    case LockItem::All:
        return QStringLiteral("All     : ") + state((lock & 3u) == 3u);
    case LockItem::Menu:
        return QStringLiteral("Menu: ") + state(lock & 1u);
    case LockItem::Input:
        return QStringLiteral("Input: ") + state(lock & 2u);
    }
    return {};
}

std::uint32_t lockAfter(LockItem item, std::uint32_t lock)
{
    switch (item) {
    case LockItem::All:
        // All works as one switch: from 3 it sends 0, and from 0, 1 or 2 it sends 3.
        return (lock & 3u) == 3u ? 0u : 3u;
    case LockItem::Menu:
        return lock ^ 1u;
    case LockItem::Input:
        return lock ^ 2u;
    }
    return lock;
}

QString standByDelayText(std::uint32_t minutes)
{
    if (minutes == 0)
        return QStringLiteral("Off");
    return QStringLiteral("%1h : %2min").arg(minutes / 60).arg(minutes % 60);
}

}  // namespace varnel::app
