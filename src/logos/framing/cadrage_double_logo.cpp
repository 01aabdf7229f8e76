/*
 * Draws the framing area held by a DoubleLogoModel, scaled to the widget, and passes mouse events
 * to the model in area pixels, turning the event lists the model returns into changed signals.
 * Setters that can change the area call followArea so the widget's minimum size tracks it, then
 * repaint. Painting has two branches: in capture modes, only the capture box with its hatched
 * frame and six handles; otherwise each present logo as an outline or mismatch text, plus "No
 * logo" text when neither logo is present.
 */
#include "logos/framing/cadrage_double_logo.h"

#include "widgets/framing/framing_paint.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace varnel::logos {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// leftAlone needs the buttons to be exactly LeftButton; only Shift, Ctrl and Alt are looked at, so
// other modifiers such as Meta do not disqualify the event.
MouseState mouseState(const QMouseEvent *event)
{
    const Qt::KeyboardModifiers keys =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return {event->buttons() == Qt::LeftButton && keys == Qt::NoModifier,
            event->buttons() == Qt::NoButton && keys == Qt::NoModifier};
}

// The size is added to the corner in doubles before pixelRect, so fractional logo corners reach
// the outline unrounded.
QRect boxRect(double x, double y, int w, int h)
{
    return picture::pixelRect({x, y, x + w, y + h});
}

}  // namespace

TCadrageDoubleLogo::TCadrageDoubleLogo(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setAccessibleName(QStringLiteral("Logo framing"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Run once here so the first layout already sees the model's initial area.
    followArea();
}

void TCadrageDoubleLogo::followArea()
{
    const AreaSize a = m_model.area();
    setMinimumSize(a.width + 1, a.height + 1);  // the outline's last pixel included
    updateGeometry();
}

QSize TCadrageDoubleLogo::sizeHint() const
{
    return minimumSize();
}

double TCadrageDoubleLogo::scale() const
{
    // The drawing keeps the output's aspect and fills the room it is given,
    // never smaller than the area's own pixels.
    const QSize area = minimumSize();
    if (area.isEmpty())
        return 1.0;
    // With an area of 720x576 (minimum 721x577) in a 1442x1000 widget, the factors are 2.0 and
    // about 1.733; the smaller one keeps the aspect. A widget smaller than the minimum gives 1.0.
    return std::max(1.0, std::min(double(width()) / area.width(), double(height()) / area.height()));
}

QPoint TCadrageDoubleLogo::areaPoint(const QMouseEvent *event) const
{
    // Dividing by the same factor that paintEvent scales by maps the pointer back onto area
    // pixels; toPoint rounds to the nearest pixel.
    return (event->position() / scale()).toPoint();
}

void TCadrageDoubleLogo::setLmode(int lmode)
{
    m_model.setLmode(lmode);
    followArea();
    update();
}

void TCadrageDoubleLogo::setValue(FramingValue v, int value)
{
    // A report can release the next queued write, so its changed signal goes out before the
    // repaint.
    emitAll(m_model.setValue(v, value));
    update();
}

void TCadrageDoubleLogo::setOutputSize(int width, int height)
{
    m_model.setOutputSize(width, height);
    followArea();
    update();
}

void TCadrageDoubleLogo::setLogoPresent(int logo, bool present)
{
    // Presence does not touch the area, so there is no followArea here.
    m_model.setLogoPresent(logo, present);
    update();
}

void TCadrageDoubleLogo::emitAll(const std::vector<FramingEvent> &events)
{
    for (const FramingEvent &e : events)
        emit changed(e.value, e.code);
}

void TCadrageDoubleLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const AreaSize a = m_model.area();
    p.fillRect(rect(), palette().window());
    p.scale(scale(), scale());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // With a 1-pixel pen this covers width+1 by height+1 pixels, matching the minimum size.
    p.drawRect(0, 0, a.width, a.height);
    // Capture modes return early, so logos and "No logo" text are never drawn there.
    if (isCaptureMode(m_model.lmode())) {
        const CaptureBox c = m_model.capture();
        picture::drawHatchedFrame(p, QRect(c.x0, c.y0, c.w + 1, c.h + 1), Qt::black, 4);
        picture::drawHandle(p, {c.x0, c.y0}, true, Qt::black);
        // Midpoints for the side handles: with c.w = 100, midX is c.x0 + 50.
        const int midX = c.x0 + int(picture::roundNearest(c.w / 2.0));
        const int midY = c.y0 + int(picture::roundNearest(c.h / 2.0));
        for (QPoint h : {QPoint(c.x0 + c.w, c.y0), QPoint(c.x0 + c.w, midY), QPoint(c.x0, c.y0 + c.h),
                         QPoint(midX, c.y0 + c.h), QPoint(c.x0 + c.w, c.y0 + c.h)})
            picture::drawHandle(p, h, false, kBlue);
        return;
    }
    const bool coloured = m_color.isValid() && m_color != QColor(Qt::black);
    for (int n = 1; n <= 2; ++n) {
        if (!m_model.logoPresent(n))
            continue;
        // Text rows are in area coordinates, so they scale with the drawing.
        const QPoint textAt(100, n == 1 ? 100 : 156);
        if (m_model.mismatchOf(n)) {
            picture::drawBoldText(p, textAt, QStringLiteral("Mismatch logo %1").arg(n));
            continue;
        }
        const LogoBox l = m_model.logo(n);
        picture::drawOutline(p, boxRect(l.x, l.y, l.w, l.h), coloured ? (n == 1 ? kGreen : kRed) : QColor(Qt::black));
    }
    if (!m_model.logoPresent(1) && !m_model.logoPresent(2)) {
        // Any count other than 1, including the default 0, draws both lines.
        if (m_totalLogoPossible == 1) {
            picture::drawBoldText(p, {100, 100}, QStringLiteral("No logo"));
        } else {
            picture::drawBoldText(p, {100, 100}, QStringLiteral("No logo 1"));
            picture::drawBoldText(p, {100, 156}, QStringLiteral("No logo 2"));
        }
    }
}

void TCadrageDoubleLogo::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = areaPoint(event);
    // A press only arms a drag in the model; no signal is raised yet.
    m_model.press(pos.x(), pos.y(), mouseState(event));
}

void TCadrageDoubleLogo::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = areaPoint(event);
    const DoubleLogoModel::MoveResult r = m_model.move(pos.x(), pos.y(), mouseState(event));
    // The model picks the cursor during move, so it is read after the call.
    setCursor(picture::cursorShape(m_model.cursor()));
    emitAll(r.events);
    if (r.hover)
        emit hoverChanged(*r.hover, r.x, r.y);
    update();
}

void TCadrageDoubleLogo::mouseReleaseEvent(QMouseEvent *)
{
    // Only EndMove events come from a release; no repaint is requested.
    emitAll(m_model.release());
}

}  // namespace varnel::logos
