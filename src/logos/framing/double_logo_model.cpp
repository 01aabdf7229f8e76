/*
 * Keeps the control's register values, indexed by FramingValue, derives the drawing area from
 * output size and mode, and turns pointer positions into register values. Mouse moves push values
 * into write queues; what a queue lets out at once is stored with setInternal and raised as a
 * Moving event, and later values wait until setValue reports the value in flight, which releases
 * the next. release ends the drags and, with EnabledMouseUp, writes waiting capture values as
 * EndMove. Capture resizing and moving exclude each other: sizeStep and cornerStep refuse while
 * the position queue holds writes, and moveStep refuses while either size queue does.
 */
#include "logos/framing/double_logo_model.h"

#include <algorithm>

namespace varnel::logos {

using picture::FramingCursor;
using V = FramingValue;


DoubleLogoModel::DoubleLogoModel()
{
    // The area is computed before any output size is set; if aspectArea yields nothing, m_area
    // keeps its default.
    applyAspect();
}

void DoubleLogoModel::setLmode(int lmode)
{
    if (lmode != m_lmode)
        clearQueues();  // a drag of the old picture must not go on in the new one
    m_lmode = lmode;
    applyAspect();
}

void DoubleLogoModel::setOutputSize(int width, int height)
{
    m_outputWidth = width;
    m_outputHeight = height;
    // Output size feeds both the mismatch of each logo and the area's aspect.
    recomputeMismatch();
    applyAspect();
}

void DoubleLogoModel::setPictureSize(int logo, int pixels, int lines)
{
    // Logos are numbered 1 and 2 and stored at index logo-1.
    m_pixels[std::size_t(logo - 1)] = pixels;
    m_lines[std::size_t(logo - 1)] = lines;
    recomputeMismatch();
}

void DoubleLogoModel::setForceMismatch(int logo, ForceMismatch force)
{
    m_force[std::size_t(logo - 1)] = force;
    recomputeMismatch();
}

void DoubleLogoModel::recomputeMismatch()
{
    for (std::size_t k = 0; k < 2; ++k)
        m_mismatch[k] = mismatch(m_force[k], m_outputWidth, m_outputHeight, m_pixels[k], m_lines[k]);
}

void DoubleLogoModel::applyAspect()
{
    // The area is replaced only when aspectArea returns one; the capture box is always rescaled
    // since it depends on the area's size.
    if (const auto area = aspectArea(m_outputWidth, m_outputHeight, isCaptureMode(m_lmode)))
        m_area = *area;
    recomputeCapture();
}

void DoubleLogoModel::recomputeCapture()
{
    // Built from the reported values, not m_values, so the drawn box follows the device's reports
    // and not the values raised during a drag.
    m_capture = {valueToPixels(m_reportedCapture[0], m_area.width), valueToPixels(m_reportedCapture[1], m_area.height),
                 valueToPixels(m_reportedCapture[2], m_area.width), valueToPixels(m_reportedCapture[3], m_area.height)};
}

LogoBox DoubleLogoModel::logo(int n) const
{
    const bool first = n == 1;
    // Sizes are converted first because logoCorner needs the size in pixels to place the corner.
    const int w = valueToPixels(value(first ? V::LHSIZ1 : V::LHSIZ2), m_area.width);
    const int h = valueToPixels(value(first ? V::LVSIZ1 : V::LVSIZ2), m_area.height);
    return {logoCorner(value(first ? V::LHPOS1 : V::LHPOS2), m_area.width, w),
            logoCorner(value(first ? V::LVPOS1 : V::LVPOS2), m_area.height, h), w, h};
}

std::vector<FramingEvent> DoubleLogoModel::setValue(V v, int value)
{
    m_values[std::size_t(v)] = value;
    switch (v) {
    case V::LHPCAP:
    case V::LVPCAP:
    case V::LHSCAP:
    case V::LVSCAP:
        // LHPCAP to LVSCAP are the first four enumerators, so the enum value indexes
        // m_reportedCapture directly.
        m_reportedCapture[std::size_t(v)] = value;
        recomputeCapture();
        break;
    default:
        break;
    }
    // The report answers the write in flight of that value, which lets the next one go.
    std::optional<int> next;
    // In a position pair queue, component 0 is horizontal and 1 vertical.
    switch (v) {
    case V::LHPCAP: next = m_capturePosition.answer(0); break;
    case V::LVPCAP: next = m_capturePosition.answer(1); break;
    case V::LHSCAP: next = m_captureWidth.answer(0); break;
    case V::LVSCAP: next = m_captureHeight.answer(0); break;
    case V::LHPOS1: next = m_logoPosition[0].answer(0); break;
    case V::LVPOS1: next = m_logoPosition[0].answer(1); break;
    case V::LHPOS2: next = m_logoPosition[1].answer(0); break;
    case V::LVPOS2: next = m_logoPosition[1].answer(1); break;
    default: break;  // the logo sizes are never queued here
    }
    std::vector<FramingEvent> out;
    // A write released by a report is raised as Moving even though no mouse event caused it.
    if (next)
        raise(v, *next, MoveCode::Moving, out);
    return out;
}

void DoubleLogoModel::raise(V v, int value, MoveCode code, std::vector<FramingEvent> &out)
{
    // Storing first lets the changed handler read the new value through value().
    setInternal(v, value);
    out.push_back({v, code});
}

template <std::size_t N>
void DoubleLogoModel::push(WriteQueue<N> &q, const std::array<V, N> &names, const std::array<int, N> &values,
                           std::vector<FramingEvent> &out)
{
    // Each component the queue lets out at once is raised, in the order of names; the others wait
    // for reports.
    const auto now = q.push(values);
    for (std::size_t c = 0; c < N; ++c)
        if (now[c])
            raise(names[c], *now[c], MoveCode::Moving, out);
}

void DoubleLogoModel::clearQueues()
{
    m_capturePosition.clear();
    m_captureWidth.clear();
    m_captureHeight.clear();
    for (PairQueue &q : m_logoPosition)
        q.clear();
    // Drag flags are reset with the queues; the cursor is left as it was.
    m_moveArmed = m_widthRunning = m_heightRunning = m_cornerRunning = m_grab = false;
    m_logoArmed = {false, false};
    m_logoGrab = {false, false};
}

// --- the mouse ------------------------------------------------------------------------------

void DoubleLogoModel::press(int x, int y, MouseState m)
{
    if (!m.leftAlone)
        return;
    if (isCaptureMode(m_lmode)) {
        // In capture modes a press arms a move only inside the move zone; the grab offset keeps
        // the box's top-left at the same distance from the pointer during the drag.
        if (inMoveZone(m_capture, x, y)) {
            m_moveArmed = m_grab = true;
            m_grabX = x - m_capture.x0;
            m_grabY = y - m_capture.y0;
        }
        return;
    }
    const int n = m_numLogo;
    if (n != 1 && n != 2)
        return;
    const LogoBox l = logo(n);
    if (insideLogo(l, x, y) || onLogoCorner(l, x, y)) {
        const auto k = std::size_t(n - 1);
        m_logoArmed[k] = m_logoGrab[k] = true;
        // Offsets are taken from the rounded corner, the same rounding moves will use.
        m_logoGrabX[k] = x - int(picture::roundNearest(l.x));
        m_logoGrabY[k] = y - int(picture::roundNearest(l.y));
    }
}

DoubleLogoModel::MoveResult DoubleLogoModel::move(int x, int y, MouseState m)
{
    MoveResult out;
    // The clamp is inclusive of width and height, matching the outline's last pixel.
    x = std::clamp(x, 0, m_area.width);
    y = std::clamp(y, 0, m_area.height);
    if (isCaptureMode(m_lmode))
        captureMove(x, y, m, out.events);
    else
        logoMove(x, y, m, out);
    return out;
}

void DoubleLogoModel::captureMove(int x, int y, MouseState m, std::vector<FramingEvent> &out)
{
    const CaptureBox &c = m_capture;
    // A running resize continues only while the pointer stays past the box's left (top) edge;
    // otherwise the zone tests below decide again.
    if (m_widthRunning && x > c.x0)
        return widthStep(x, m, out);
    if (m_heightRunning && y > c.y0)
        return heightStep(y, m, out);
    if (m_cornerRunning)
        return cornerStep(x, y, m, out);
    // Subtracting the grab offset makes the zone tests and moveStep work on the would-be top-left.
    if (m_grab) {
        x -= m_grabX;
        y -= m_grabY;
    }
    // Once armed with the Move cursor, a held left button keeps the drag going after the pointer
    // leaves the corner.
    if (onCaptureCorner(c, x, y) || (m_moveArmed && m.leftAlone && m_cursor == FramingCursor::Move)) {
        m_moveArmed = true;
        m_cursor = m_grab ? FramingCursor::Hand : FramingCursor::Move;
        return moveStep(x, y, m, out);
    }
    if (inMoveZone(c, x, y) || (m_moveArmed && m.leftAlone && m_cursor == FramingCursor::Hand)) {
        m_moveArmed = true;
        m_cursor = FramingCursor::Hand;
        return moveStep(x, y, m, out);
    }
    m_cursor = FramingCursor::Default;
    // A zone step that did not start running falls through so the next zone can be tried.
    if (inWidthZone(c, x, y)) {
        widthStep(x, m, out);
        if (m_widthRunning)
            return;
    }
    if (inHeightZone(c, x, y)) {
        heightStep(y, m, out);
        if (m_heightRunning)
            return;
    }
    if (onSizeCorner(c, x, y))
        cornerStep(x, y, m, out);
    // After a width, height or corner step the cursor is a resize one, so this call then pushes
    // nothing.
    moveStep(x, y, m, out);
}

void DoubleLogoModel::widthStep(int x, MouseState m, std::vector<FramingEvent> &out)
{
    sizeStep(true, x - m_capture.x0, m, out);
}

void DoubleLogoModel::heightStep(int y, MouseState m, std::vector<FramingEvent> &out)
{
    sizeStep(false, y - m_capture.y0, m, out);
}

void DoubleLogoModel::sizeStep(bool horizontal, int pixels, MouseState m, std::vector<FramingEvent> &out)
{
    // The cursor is set even when the step is refused, so hovering shows the resize shape.
    m_cursor = horizontal ? FramingCursor::ResizeHorizontal : FramingCursor::ResizeVertical;
    // A resize and a move never have writes in flight together.
    if (!m.leftAlone || !m_capturePosition.empty())
        return;
    (horizontal ? m_widthRunning : m_heightRunning) = true;
    const int value = pixelToCapture(pixels, horizontal ? m_area.width : m_area.height);
    push(horizontal ? m_captureWidth : m_captureHeight, {horizontal ? V::LHSCAP : V::LVSCAP}, {value}, out);
}

void DoubleLogoModel::cornerStep(int x, int y, MouseState m, std::vector<FramingEvent> &out)
{
    m_cursor = FramingCursor::ResizeDiagonal;
    if (!m.leftAlone || !m_capturePosition.empty())
        return;
    m_cornerRunning = true;
    // Width and height are queued separately, so one move can raise up to two events.
    push(m_captureWidth, {V::LHSCAP}, {pixelToCapture(x - m_capture.x0, m_area.width)}, out);
    push(m_captureHeight, {V::LVSCAP}, {pixelToCapture(y - m_capture.y0, m_area.height)}, out);
}

void DoubleLogoModel::moveStep(int x, int y, MouseState m, std::vector<FramingEvent> &out)
{
    // Clamped again because the grab offset can push the point outside: pointer x 5 with grab 20
    // gives -15, clamped to 0.
    x = std::clamp(x, 0, m_area.width);
    y = std::clamp(y, 0, m_area.height);
    const bool moveCursor = m_cursor == FramingCursor::Default || m_cursor == FramingCursor::Move ||
                            m_cursor == FramingCursor::Hand;
    if (!moveCursor || !m.leftAlone || !m_captureWidth.empty() || !m_captureHeight.empty())
        return;
    push(m_capturePosition, {V::LHPCAP, V::LVPCAP}, {pixelToCapture(x, m_area.width), pixelToCapture(y, m_area.height)},
         out);
}

void DoubleLogoModel::logoMove(int x, int y, MouseState m, MoveResult &out)
{
    Hover hover = Hover::None;
    // Only with nothing held; when logos overlap, logo 2 is tested last and wins, and becomes the
    // logo a later press acts on.
    for (int n = 1; n <= 2; ++n)
        if (m.nothingHeld && logoPresent(n) && insideLogo(logo(n), x, y)) {
            m_numLogo = n;
            hover = n == 1 ? Hover::Logo1 : Hover::Logo2;
        }
    // Hover, including None, is reported on every move without the left button alone.
    if (!m.leftAlone) {
        out.hover = hover;
        out.x = x;
        out.y = y;
    }
    const int n = m_numLogo;
    if (n != 1 && n != 2)
        return;
    const auto k = std::size_t(n - 1);
    const LogoBox l = logo(n);
    if (onLogoCorner(l, x, y) || (m_logoArmed[k] && m.leftAlone && m_cursor == FramingCursor::Move)) {
        m_logoArmed[k] = true;
        m_cursor = m_logoGrab[k] ? FramingCursor::Hand : FramingCursor::Move;
    } else if (insideLogo(l, x, y) || (m_logoArmed[k] && m.leftAlone && m_cursor == FramingCursor::Hand)) {
        m_logoArmed[k] = true;
        m_cursor = FramingCursor::Hand;
    } else {
        m_cursor = FramingCursor::Default;
    }
    if (!m.leftAlone)
        return;
    // Pointer 30 with grab offset 40 gives -10, clamped to 0 before conversion.
    const double cx = std::clamp(x - m_logoGrabX[k], 0, m_area.width);
    const double cy = std::clamp(y - m_logoGrabY[k], 0, m_area.height);
    const int h = logoPosition(cx, m_area.width, l.w);
    const int v = logoPosition(cy, m_area.height, l.h);
    push(m_logoPosition[k], {n == 1 ? V::LHPOS1 : V::LHPOS2, n == 1 ? V::LVPOS1 : V::LVPOS2}, {h, v}, out.events);
}

std::vector<FramingEvent> DoubleLogoModel::release()
{
    // The end of a capture drag writes at once what is still waiting of it, the
    // newest value only: the device is not kept waiting for the reports, and a
    // value already written is not written again.
    std::vector<FramingEvent> out;
    auto endWith = [&](auto &q, std::size_t c, V v) {
        if (const auto newest = q.takeNewest(c))
            raise(v, *newest, MoveCode::EndMove, out);
    };
    // With EnabledMouseUp off nothing is written here; the queues are not cleared, so later
    // reports still release their values.
    if (m_enabledMouseUp) {
        if (m_widthRunning || m_cornerRunning)
            endWith(m_captureWidth, 0, V::LHSCAP);
        if (m_heightRunning || m_cornerRunning)
            endWith(m_captureHeight, 0, V::LVSCAP);
        if (m_moveArmed) {
            endWith(m_capturePosition, 0, V::LHPCAP);
            endWith(m_capturePosition, 1, V::LVPCAP);
        }
    }
    // Logo drags only lose their flags; they raise no EndMove event.
    m_moveArmed = m_widthRunning = m_heightRunning = m_cornerRunning = m_grab = false;
    m_logoArmed = {false, false};
    m_logoGrab = {false, false};
    return out;
}

}  // namespace varnel::logos
