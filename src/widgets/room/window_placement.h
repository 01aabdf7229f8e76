#pragma once
// Where a window that opens by itself goes: beside its owner window, inside the
// screen's free area, on the side with the most room, so it does not cover the
// owner's controls. When the owner leaves no room beside it, the window goes to
// the screen corner the caller names, covering the region of the owner that
// matters least there.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace varnel::app {

/// The top-left corner for a window whose frame is `frame` next to an owner
/// whose frame is `owner`, within `screen` (the screen's available area).
/// Right of the owner first, then left, below, above; with no room anywhere,
/// the window sits in the screen's bottom-right corner (or `fallback`'s corner
/// when `fallback` is given: top-left of `fallback`, kept inside the screen).
QPoint besideOwner(const QRect &owner, const QSize &frame, const QRect &screen, const QRect &fallback = {});

/// Moves `window` beside `owner` (their frames, on the owner's screen).
/// `fallback`, in the owner's own coordinates, is the region of the owner the
/// window may cover when there is no room beside it.
void placeBesideOwner(QWidget *window, const QWidget *owner, const QRect &fallback = {});

}  // namespace varnel::app
