#pragma once
// Painting and cursor helpers shared by the framing controls: hatched fills and
// frames that let the picture show through, the small handles, bold texts
// placed by their top (the font's ascent), and the Qt cursor of each framing
// cursor.

#include "core/framing/framing_math.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <Qt>

class QPainter;

namespace varnel::picture {

/// Integer rectangle with corners rounded to the nearest pixel.
QRect pixelRect(const FrameRect &r);
/// Diagonal hatching (Qt::BDiagPattern) over `r`, leaving the gaps unpainted;
/// `shift` moves the lines sideways (a second hatch between the first one's lines).
void fillHatched(QPainter &p, const QRect &r, const QColor &color, int shift = 0);
/// An outline of `r` whose band of `thickness` pixels is hatched.
void drawHatchedFrame(QPainter &p, const QRect &r, const QColor &color, int thickness);
/// A plain outline without fill.
void drawOutline(QPainter &p, const QRect &r, const QColor &color, int width = 1);
/// A 6 x 6 handle centred on `c`: a filled circle or a square frame.
void drawHandle(QPainter &p, QPoint c, bool filledCircle, const QColor &color);
/// Bold text whose top-left corner is `topLeft`.
void drawBoldText(QPainter &p, QPoint topLeft, const QString &text);
Qt::CursorShape cursorShape(FramingCursor cursor);

}  // namespace varnel::picture
