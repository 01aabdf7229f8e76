/*
 * Finds where a window that opens on its own should go and moves it there. besideOwner is plain
 * geometry: it tries the right, left, bottom and top of the owner's frame in that fixed order, and
 * takes the first side with room for the whole frame plus a 4-pixel gap. With no such side it uses
 * the fallback, or else the screen's bottom-right corner. placeBesideOwner reads the widgets to
 * feed it: the owner's top-level frame, that window's screen area, the window's frame size, and
 * the fallback mapped to global coordinates.
 */
#include "widgets/room/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace varnel::app {

QPoint besideOwner(const QRect &owner, const QSize &frame, const QRect &screen, const QRect &fallback)
{
    constexpr int kGap = 4;
    // QRect::bottom() is top()+height()-1, hence the +1. The max keeps the upper bound at or above
    // the lower one, so a frame taller than the screen is pinned to the screen's top. For example,
    // a screen from 0 to 1079 and a frame 300 high allow tops from 0 to 780.
    auto clampY = [&](int y) { return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height())); };
    auto clampX = [&](int x) { return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())); };
    // Example: screen right 1919 and owner right 1199 give roomRight = 716, so a frame 700 wide
    // goes to the right at x = 1204.
    const int roomRight = screen.right() - owner.right() - kGap;
    const int roomLeft = owner.left() - screen.left() - kGap;
    const int roomBelow = screen.bottom() - owner.bottom() - kGap;
    const int roomAbove = owner.top() - screen.top() - kGap;
    if (roomRight >= frame.width())
        return {owner.right() + 1 + kGap, clampY(owner.top())};
    if (roomLeft >= frame.width())
        return {owner.left() - kGap - frame.width(), clampY(owner.top())};
    if (roomBelow >= frame.height())
        return {clampX(owner.left()), owner.bottom() + 1 + kGap};
    if (roomAbove >= frame.height())
        return {clampX(owner.left()), owner.top() - kGap - frame.height()};
    if (fallback.isValid())
        return {clampX(fallback.left()), clampY(fallback.top())};
    return {clampX(screen.right() + 1 - frame.width()), clampY(screen.bottom() + 1 - frame.height())};
}

void placeBesideOwner(QWidget *window, const QWidget *owner, const QRect &fallback)
{
    const QWidget *top = owner->window();
    const QScreen *screen = top->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), top->frameGeometry().size());
    // A window not yet shown has no frame: its decoration is taken as the owner's.
    const QSize decoration = top->frameGeometry().size() - top->geometry().size();
    const QSize frame = window->isVisible() ? window->frameGeometry().size() : window->sizeHint().expandedTo(window->minimumSize()) + decoration;
    const QRect fallbackOnScreen = fallback.isValid() ? QRect(top->mapToGlobal(fallback.topLeft()), fallback.size()) : QRect();
    const QPoint corner = besideOwner(top->frameGeometry(), frame, area, fallbackOnScreen);
    // move() places the frame's top-left corner.
    window->move(corner);
}

}  // namespace varnel::app
