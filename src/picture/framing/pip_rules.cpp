/*
 * Geometry and rules behind the PiP framing control, without widgets. pipLayout turns register
 * values into screen, window and image rectangles inside a control of a given size; pipUnder,
 * pipCursor and pipPress hit-test those rectangles, and PipDrag turns a pointer drag into register
 * changes against the layout taken at the press. move writes each changed field into the passed
 * values and reports only fields whose value actually changed. The remaining helpers map fields to
 * register rows and compute the pair of sizes an aspect lock sends.
 */
#include "picture/framing/pip_rules.h"

#include <algorithm>
#include <cmath>

namespace varnel::picture {

namespace {

// A 164 by 123 control gives an 80 by 60 screen, centred with margins of 42 and 31.5.
constexpr double kScreenShare = 2.05;  // the screen is the control divided by this

constexpr double kSameWidth = 1e-6;

bool isHorizontal(Edge e) { return e == Edge::Left || e == Edge::Right; }

// Clamps through clampRegister, raises to low, and reports only a real change, which it also
// writes so later calls compare against it.
void change(std::vector<PipChange> &out, PipValues &values, PipField field, std::int64_t raw, int low = 0)
{
    const int value = std::max(low, clampRegister(raw));
    if (value == values.get(field))
        return;
    values.set(field, value);
    out.push_back({field, value});
}

}  // namespace

PipLayout pipLayout(const PipValues &v, double W, double H)
{
    PipLayout l;
    l.width = W;
    l.height = H;
    const double sw = W / kScreenShare;
    const double sh = H / kScreenShare;
    const double marginX = W / 2 - sw / 2;
    const double marginY = H / 2 - sh / 2;
    l.screen = {marginX, marginY, marginX + sw, marginY + sh};

    // MaskHSIZ 255 makes the window as wide as the screen: an 80-wide screen gives hw 40.
    l.hw = sw / 2 * v.get(PipField::MaskHSIZ) / 255.0;
    l.hh = sh / 2 * v.get(PipField::MaskVSIZ) / 255.0;
    // Position 0 puts the window's left edge on the screen's left, 255 its right edge on the
    // screen's right.
    const double cx = (sw - 2 * l.hw) * v.get(PipField::MaskHPOS) / 255.0 + l.hw + marginX;
    const double cy = (sh - 2 * l.hh) * v.get(PipField::MaskVPOS) / 255.0 + l.hh + marginY;
    l.window = {cx - l.hw, cy - l.hh, cx + l.hw, cy + l.hh};

    double iw = 0;
    double ih = 0;
    if (!v.noScale) {
        // With coeffSize 2, PiPHSIZ 0 keeps the image as wide as the window and 255 makes it twice
        // as wide.
        iw = 2 * l.hw * (1 + v.coeffSize / 2 / 255 * v.get(PipField::PiPHSIZ));
        ih = 2 * l.hh * (1 + v.coeffSize / 2 / 255 * v.get(PipField::PiPVSIZ));
    } else if (v.outputWidth > 0 && v.outputHeight > 0) {
        iw = marginX * v.pictureWidth / v.outputWidth * (v.coeffSize - 0.1);
        ih = marginY * v.pictureHeight / v.outputHeight * (v.coeffSize - 0.1);
    } else {
        // The output size is not reported yet: the image cannot be scaled.
        l.imageShown = false;
    }
    // PiPHPOS 0 lines the image's left edge up with the window's, 255 its right edge with the
    // window's right.
    const double left = l.window.left - (iw - 2 * l.hw) * v.get(PipField::PiPHPOS) / 255.0;
    const double top = l.window.top - (ih - 2 * l.hh) * v.get(PipField::PiPVPOS) / 255.0;
    l.image = {left, top, left + iw, top + ih};
    // A scaled image is drawn clipped to the window; a 1:1 image is drawn whole.
    l.drawnImage = v.noScale ? l.image : l.image.intersected(l.window);
    return l;
}

// The window is tested first, so it wins where both overlap.
int pipUnder(const PipLayout &l, double x, double y)
{
    if (l.window.near(x, y, kPipInsideTolerance))
        return 1;
    if (l.imageShown && l.drawnImage.near(x, y, kPipInsideTolerance))
        return 2;
    return 0;
}

PipCursor pipCursor(const PipLayout &l, PipTarget edited, bool noScale, double x, double y)
{
    const bool image = edited == PipTarget::Image;
    if (image && !l.imageShown)
        return PipCursor::Default;
    const FrameRect &r = image ? l.drawnImage : l.window;
    const Edge e = edgeAt(r, x, y, kPipEdgeTolerance);
    // Image edges give no resize cursor in 1:1 mode, only the hand inside.
    if (e != Edge::None && !(image && noScale))
        return isHorizontal(e) ? PipCursor::ResizeHorizontal : PipCursor::ResizeVertical;
    if (r.near(x, y, kPipInsideTolerance))
        return PipCursor::Hand;
    return PipCursor::Default;
}

PipPress pipPress(const PipLayout &l, PipTarget edited, double x, double y, bool leftButton)
{
    PipPress p;
    p.onWindowEdge = edgeAt(l.window, x, y, kPipEdgeTolerance) != Edge::None;
    p.onImageEdge = l.imageShown && edgeAt(l.drawnImage, x, y, kPipEdgeTolerance) != Edge::None;
    if (!leftButton || p.showChooser())
        return p;
    const bool inImage = l.imageShown && l.drawnImage.near(x, y, kPipInsideTolerance);
    // The edited image keeps priority when pressed, then the window, then the image.
    if (edited == PipTarget::Image && inImage)
        p.select = PipTarget::Image;
    else if (l.window.near(x, y, kPipInsideTolerance))
        p.select = PipTarget::Window;
    else if (inImage)
        p.select = PipTarget::Image;
    return p;
}

void PipDrag::begin(const PipLayout &l, const PipValues &v, PipTarget edited, double x, double y)
{
    m_armed = false;
    m_operation = Operation::None;
    const bool image = edited == PipTarget::Image;
    if (image && !l.imageShown)
        return;
    const FrameRect &r = image ? l.drawnImage : l.window;
    m_edge = edgeAt(r, x, y, kPipEdgeTolerance);
    if (m_edge != Edge::None) {
        m_operation = Operation::Resize;
        if (!image) {
            // The window grows about its centre: the anchor is the centre.
            m_anchorX = m_edge == Edge::Right ? x - l.hw : x + l.hw;
            m_anchorY = m_edge == Edge::Bottom ? y - l.hh : y + l.hh;
            return;
        }
        const bool horizontal = isHorizontal(m_edge);
        const double p = horizontal ? x : y;
        const double extent = horizontal ? l.width : l.height;
        m_startSize = v.get(horizontal ? PipField::PiPHSIZ : PipField::PiPVSIZ);
        const bool far = m_edge == Edge::Right || m_edge == Edge::Bottom;
        const double near = horizontal ? l.drawnImage.left : l.drawnImage.top;
        const double farEdge = horizontal ? l.drawnImage.right : l.drawnImage.bottom;
        // A far edge scales over the room from the near edge to the control's end, a near edge
        // over the distance to the far edge.
        const double divisor = far ? extent - near : farEdge;
        if (divisor == 0) {
            m_operation = Operation::None;  // touching the control's edge: nothing to scale by
            return;
        }
        m_reference = far ? p * 255 / divisor : (extent / kScreenShare - p) * 255 / divisor;
        return;
    }
    if (r.near(x, y, kPipInsideTolerance)) {
        m_operation = Operation::Move;
        if (image) {
            // The image is anchored to its unclipped top-left, the window to its centre.
            m_anchorX = x - l.image.left;
            m_anchorY = y - l.image.top;
        } else {
            m_anchorX = x - (l.window.left + l.hw);
            m_anchorY = y - (l.window.top + l.hh);
        }
    }
}

std::vector<PipChange> PipDrag::move(const PipLayout &l, PipValues &v, PipTarget edited, double x, double y)
{
    std::vector<PipChange> out;
    // While armed, the point restarts the drag and nothing is reported.
    if (m_armed) {
        begin(l, v, edited, x, y);
        return out;
    }
    const double sw = l.screen.width();
    const double sh = l.screen.height();
    if (sw <= 0 || sh <= 0)
        return out;  // a control without a size has nothing to scale by
    const bool image = edited == PipTarget::Image;
    // With a screen 80 wide and hw 20, a window left edge 30 pixels from the screen's gives 30 ×
    // 255 / 40 = 191.25 for MaskHPOS.
    if (m_operation == Operation::Move && !image) {
        // A window as wide as the screen has nowhere to go (compared with a
        // tolerance: the two sides are computed differently).
        if (std::abs(sw - 2 * l.hw) > kSameWidth)
            change(out, v, PipField::MaskHPOS, roundNearest((x - m_anchorX - l.hw - l.screen.left) * 255 / (sw - 2 * l.hw)));
        if (std::abs(sh - 2 * l.hh) > kSameWidth)
            change(out, v, PipField::MaskVPOS, roundNearest((y - m_anchorY - l.hh - l.screen.top) * 255 / (sh - 2 * l.hh)));
    } else if (m_operation == Operation::Move) {
        const double iw = l.image.width();
        const double ih = l.image.height();
        // Inverse of pipLayout's placement, so moving the image right lowers PiPHPOS; with less
        // than a pixel of spare width it does not move.
        if (iw - 2 * l.hw > 1)
            change(out, v, PipField::PiPHPOS, roundNearest((l.window.left - (x - m_anchorX)) * 255 / (iw - 2 * l.hw)));
        if (ih - 2 * l.hh > 1)
            change(out, v, PipField::PiPVPOS, roundNearest((l.window.top - (y - m_anchorY)) * 255 / (ih - 2 * l.hh)));
    } else if (m_operation == Operation::Resize && !image) {
        // A window narrower than the device takes is held at the smallest size.
        constexpr int kSmallestMask = 30;
        if (isHorizontal(m_edge)) {
            // Inverse of hw = sw/2 × size/255: with sw 80, the pointer 30 right of the centre
            // gives 30 × 510 / 80 = 191.25. Left and top edges use the negative factor since the
            // pointer lies before the centre.
            const double factor = m_edge == Edge::Right ? 510 : -510;
            change(out, v, PipField::MaskHSIZ, roundNearest((x - m_anchorX) * factor / sw), kSmallestMask);
        } else {
            const double factor = m_edge == Edge::Bottom ? 510 : -510;
            change(out, v, PipField::MaskVSIZ, roundNearest((y - m_anchorY) * factor / sh), kSmallestMask);
        }
    } else if (m_operation == Operation::Resize) {
        const bool horizontal = isHorizontal(m_edge);
        const double p = horizontal ? x : y;
        const double extent = horizontal ? l.width : l.height;
        const bool far = m_edge == Edge::Right || m_edge == Edge::Bottom;
        const double near = horizontal ? l.drawnImage.left : l.drawnImage.top;
        const double farEdge = horizontal ? l.drawnImage.right : l.drawnImage.bottom;
        const double divisor = far ? extent - near : farEdge;
        if (divisor != 0) {
            const double r = far ? p * 255 / divisor : (extent / kScreenShare - p) * 255 / divisor;
            // The size moves from its value at the press by the change in the reference.
            change(out, v, horizontal ? PipField::PiPHSIZ : PipField::PiPVSIZ,
                   roundNearest(m_startSize - (m_reference - r)));
        }
    }
    return out;
}

const PipRegisterRow &pipRow(PipField field)
{
    // Indexed by the field's enum value, so the table rows must follow PipField's order.
    return kPipRegisterTable[std::size_t(field)];
}

std::uint32_t pipRegisterValue(PipField field, int controlValue)
{
    // Inverted rows map 200 to 55 and back, since 255 minus is its own inverse.
    return pipRow(field).inverted ? std::uint32_t(255 - controlValue) : std::uint32_t(controlValue);
}

std::optional<double> pipLockRatio(std::uint32_t width, std::uint32_t widthFallback, std::uint32_t height,
                                   std::uint32_t heightFallback)
{
    const std::uint32_t w = width != 0 ? width : widthFallback;
    const std::uint32_t h = height != 0 ? height : heightFallback;
    if (w == 0 || h == 0)
        return std::nullopt;
    return double(w) / double(h);
}

SizeRange pipSizeRange(bool window)
{
    const RegisterInfo &info = registerInfo(window ? Reg::EFFPC : Reg::EFFPG);
    return {info.minimum, info.maximum};
}

// With ratio 4/3 and a width of 120 the partner is 90, so 120 and 90 are sent, width first. If the
// range top were 255 and the ratio 0.5, a width of 200 would want a height of 400: unclamped
// nothing is sent; clamped, the height becomes 255 and the width 127.5, rounded half-even to 128.
LockedSizes lockedSizes(bool horizontalChanged, int value, double ratio, bool clampPartner, SizeRange range)
{
    LockedSizes out;
    out.horizontalFirst = horizontalChanged;
    // Partner of a size, and the size that goes with a partner.
    auto partnerOf = [&](double v) { return roundHalfEven(horizontalChanged ? v / ratio : v * ratio); };
    auto sizeFor = [&](double p) { return roundHalfEven(horizontalChanged ? p * ratio : p / ratio); };
    auto put = [&](std::int64_t changed, std::int64_t partner) {
        out.send = true;
        out.horizontal = int(horizontalChanged ? changed : partner);
        out.vertical = int(horizontalChanged ? partner : changed);
        return out;
    };
    const std::int64_t partner = partnerOf(value);
    if (partner < 0)
        return out;
    if (partner > range.hi) {
        if (!clampPartner)
            return out;
        return put(sizeFor(range.hi), range.hi);
    }
    // A partner below the floor is raised to it, and the changed size is recomputed and kept
    // within the range.
    if (partner < range.lo)
        return put(std::clamp<std::int64_t>(sizeFor(range.lo), range.lo, range.hi), range.lo);
    return put(value, partner);
}

}  // namespace varnel::picture
