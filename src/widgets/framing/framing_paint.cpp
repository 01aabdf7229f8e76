/*
 * Painting helpers for the framing controls that turn fractional frame rectangles into pixel
 * rectangles and draw hatched fills and frames whose gaps let the picture show, outlines, small
 * handles and bold text placed by its top. It also maps each framing cursor to a Qt cursor shape.
 * Every painting helper saves and restores the painter, so the caller's pen, brush, font and brush
 * origin come back unchanged.
 */
#include "widgets/framing/framing_paint.h"

#include <QFontMetrics>
#include <QPainter>

namespace varnel::picture {

QRect pixelRect(const FrameRect &r)
{
    const int left = int(roundNearest(r.left));
    const int top = int(roundNearest(r.top));
    // QRect(QPoint, QPoint) includes its bottom-right corner, so one is taken off the rounded
    // right and bottom: left 10.4 and right 20.6 give columns 10..20, a width of 11.
    return QRect(QPoint(left, top), QPoint(int(roundNearest(r.right)) - 1, int(roundNearest(r.bottom)) - 1));
}

void fillHatched(QPainter &p, const QRect &r, const QColor &color, int shift)
{
    p.save();
    // Moving the brush origin moves the hatch lines sideways, so a second fill with another shift
    // lands between the first fill's lines.
    p.setBrushOrigin(shift, 0);
    p.setBackgroundMode(Qt::TransparentMode);  // the gaps keep what lies below
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(color, Qt::BDiagPattern));
    p.drawRect(r);
    p.restore();
}

void drawHatchedFrame(QPainter &p, const QRect &r, const QColor &color, int thickness)
{
    // The band is at least one pixel and at most half the width or height, so opposite bands never
    // overlap: a 10 x 6 rectangle asked for 5 gets 3, leaving the side bands zero high.
    const int t = std::max(1, std::min({thickness, r.width() / 2, r.height() / 2}));
    fillHatched(p, QRect(r.left(), r.top(), r.width(), t), color);
    // bottom() is inclusive, so the band starts t - 1 rows above it and ends on the bottom edge.
    fillHatched(p, QRect(r.left(), r.bottom() - t + 1, r.width(), t), color);
    // The side bands run only between the top and bottom bands, so each corner is hatched once.
    fillHatched(p, QRect(r.left(), r.top() + t, t, r.height() - 2 * t), color);
    fillHatched(p, QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t), color);
    drawOutline(p, r, color);
}

void drawOutline(QPainter &p, const QRect &r, const QColor &color, int width)
{
    p.save();
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

void drawHandle(QPainter &p, QPoint c, bool filledCircle, const QColor &color)
{
    // The box starts 3 pixels left of and above `c`, so `c` sits in its middle.
    const QRect box(c.x() - 3, c.y() - 3, 6, 6);
    p.save();
    p.setPen(QPen(color, 1));
    if (filledCircle) {
        p.setBrush(color);
        p.drawEllipse(box);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    p.restore();
}

void drawBoldText(QPainter &p, QPoint topLeft, const QString &text)
{
    p.save();
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to bring the text's top to `topLeft`.
    p.drawText(topLeft + QPoint(0, QFontMetrics(f).ascent()), text);
    p.restore();
}

Qt::CursorShape cursorShape(FramingCursor cursor)
{
    switch (cursor) {
    case FramingCursor::Default:
        return Qt::ArrowCursor;
    case FramingCursor::Move:
        return Qt::SizeAllCursor;
    case FramingCursor::Hand:
        return Qt::PointingHandCursor;
    case FramingCursor::ResizeHorizontal:
        return Qt::SizeHorCursor;
    case FramingCursor::ResizeVertical:
        return Qt::SizeVerCursor;
    case FramingCursor::ResizeDiagonal:
        return Qt::SizeFDiagCursor;
    }
    return Qt::ArrowCursor;
}

}  // namespace varnel::picture
