/*
 * Turns the twelve dial positions into points on the widget and back, using one angle measured
 * clockwise from the top, so that drawing and clicking agree. paintEvent draws the face, the marks
 * and a hand toward the current position. Mouse clicks and arrow keys go through choose, which
 * clamps the value through setPosition and then emits positionChosen. A direct setPosition
 * repaints without emitting.
 */
#include "console/interval_dial.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace varnel::console {

namespace {
/// Angle of a position, clockwise from the top, in radians.
double angleOf(int position)
{
    // Position 3 gives 3·2π/12 = π/2, a quarter turn, which markCentre places at the right of the
    // face.
    return position * 2 * std::numbers::pi / TIntervalDial::kPositions;
}
}  // namespace

TIntervalDial::TIntervalDial(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dialInterval"));
    setAccessibleName(QStringLiteral("Interval"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(100, 100);
}

void TIntervalDial::setPosition(int position)
{
    // Out-of-range input is clamped, so 15 becomes 11 and -2 becomes 0.
    m_position = std::clamp(position, 0, kPositions - 1);
    update();
}

void TIntervalDial::choose(int position)
{
    setPosition(position);
    emit positionChosen(m_position);
}

QPointF TIntervalDial::markCentre(int position) const
{
    const QPointF c = QRectF(rect()).center();
    // The marks sit 12 px inside half the shorter side, inside the rim drawn at 2 px.
    const double r = std::min(width(), height()) / 2.0 - 12;
    const double a = angleOf(position);
    // Screen y grows downward, so y subtracts the cosine: position 0 lands straight above the
    // centre.
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

int TIntervalDial::positionAt(QPointF point) const
{
    const QPointF d = point - QRectF(rect()).center();
    // This is markCentre's angle reversed: a point straight above the centre gives 0, one straight
    // to the right gives π/2.
    double a = std::atan2(d.x(), -d.y());  // clockwise from the top
    if (a < 0)
        a += 2 * std::numbers::pi;
    // Rounds to the nearest mark. A click at 6.1 rad is 6.1/0.5236 ≈ 11.65, which rounds to 12,
    // and the modulo wraps that to 0.
    return int(std::lround(a / (2 * std::numbers::pi / kPositions))) % kPositions;
}

void TIntervalDial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0 - 2;
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(245, 245, 240));
    p.drawEllipse(c, r, r);
    for (int i = 0; i < kPositions; ++i) {
        p.setBrush(i == m_position ? QColor(200, 40, 40) : QColor(90, 90, 90));
        p.setPen(Qt::NoPen);
        p.drawEllipse(markCentre(i), i == m_position ? 4.5 : 3.0, i == m_position ? 4.5 : 3.0);
    }
    // The hand.
    p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF tip = c + (markCentre(m_position) - c) * 0.8;
    p.drawLine(c, tip);
    p.setBrush(QColor(60, 60, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 4, 4);
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r - 3, r - 3);
    }
}

void TIntervalDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        choose(positionAt(event->position()));
}

void TIntervalDial::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    // Wraps around, so Up from 11 goes to 0.
    case Qt::Key_Up: choose((m_position + 1) % kPositions); break;
    case Qt::Key_Left:
    // Adding kPositions keeps the operand non-negative, so Down from 0 gives 11 rather than -1.
    case Qt::Key_Down: choose((m_position + kPositions - 1) % kPositions); break;
    default: QWidget::keyPressEvent(event);
    }
}

}  // namespace varnel::console
