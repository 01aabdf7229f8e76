/*
 * Implements the widget-free double-logo framing rules. They pick the drawing area for an output's
 * ratio from the aspect table, convert between 0..255 register values and pixels with half-to-even
 * rounding, and test a pointer against the hit zones of a logo and of the capture area. They also
 * settle the mismatch flag and whether a PCHAN write must come before a position write. No
 * function keeps state, and logoPosition inverts logoCorner.
 */
#include "logos/framing/double_logo_rules.h"

#include "core/framing/framing_math.h"

#include <algorithm>
#include <cmath>

namespace varnel::logos {

using picture::roundHalfEven;

namespace {
// The zones reach to the outer side of the handles drawn on the edges.
constexpr int kHandleHalf = 3;
}  // namespace

std::optional<AreaSize> aspectArea(int width, int height, bool captureMode)
{
    // A zero size gives the default 255 x 255 rather than dividing by zero.
    if (width == 0 || height == 0)
        return AreaSize{};
    const double ratio = double(width) / double(height);
    std::optional<AreaSize> found;
    for (const AspectRow &row : kAspectTable) {
        // For example, 1920 x 1080 gives 1.777, which lies inside 1.77 ± 0.085, so the area is 453
        // x 255. In the capture modes the scan goes on, and any later matching row overrides it.
        if (row.ratio - kAspectWindow < ratio && ratio < row.ratio + kAspectWindow) {
            found = row.area;
            if (!captureMode)
                break;
        }
    }
    return found;
}

int valueToPixels(int value, int extent)
{
    // For example, value 128 over 340 pixels gives 170.67, which rounds to 171. Value 255 always
    // gives the full extent.
    return int(roundHalfEven(double(value) * extent / 255.0));
}

int pixelToCapture(double p, int extent)
{
    // A non-positive extent returns 0 instead of dividing by it.
    if (extent <= 0)
        return 0;
    // For example, p = 170 over 340 pixels gives 127.5, which rounds half to even to 128.
    return int(roundHalfEven(std::max(0.0, p) * 255.0 / extent));
}

double logoCorner(int position, int extent, int size)
{
    // For example, position 128 with extent 340 and size 100 gives 128 * 240 / 255 = 120.47.
    return double(position) * (extent - size) / 255.0;
}

int logoPosition(double corner, int extent, int size)
{
    // A logo that fills the extent has no travel, so the division by zero is avoided.
    if (extent == size)
        return 0;
    // The clamp keeps a corner dragged past either end inside 0..255.
    return picture::clampRegister(roundHalfEven(corner * 255.0 / (extent - size)));
}

bool mismatch(ForceMismatch force, int outputWidth, int outputHeight, int pictureWidth, int pictureLines)
{
    switch (force) {
    case ForceMismatch::Mismatch:
        return true;
    case ForceMismatch::NoMismatch:
        return false;
    case ForceMismatch::DontCare:
        // DontCare falls through to the size test: a mismatch needs an output strictly smaller in
        // either direction.
        break;
    }
    return outputWidth < pictureWidth || outputHeight < pictureLines;
}

bool insideLogo(const LogoBox &l, int x, int y)
{
    const auto left = picture::roundNearest(l.x);
    const auto top = picture::roundNearest(l.y);
    const auto right = picture::roundNearest(l.x + l.w);
    const auto bottom = picture::roundNearest(l.y + l.h);
    // The left and top edges are strict, and the right and bottom edges lose a 5-pixel margin.
    return left < x && x + 5 < right && top < y && y + 5 < bottom;
}

bool onLogoCorner(const LogoBox &l, int x, int y)
{
    return picture::distance(x, y, double(picture::roundNearest(l.x)), double(picture::roundNearest(l.y))) < 7;
}

bool onCaptureCorner(const CaptureBox &c, int x, int y)
{
    return picture::distance(x, y, c.x0, c.y0) < 7;
}

bool inMoveZone(const CaptureBox &c, int x, int y)
{
    return c.x0 < x && x < c.x0 + 3.0 * c.w / 4 && c.y0 < y && y < c.y0 + 3.0 * c.h / 4;
}

bool inWidthZone(const CaptureBox &c, int x, int y)
{
    // This is the right-hand quarter strip beside the move zone, stretched kHandleHalf past the
    // right edge.
    return c.y0 < y && y < c.y0 + 3.0 * c.h / 4 && x >= c.x0 + 3.0 * c.w / 4 && x <= c.x0 + c.w + kHandleHalf;
}

bool inHeightZone(const CaptureBox &c, int x, int y)
{
    return c.x0 < x && x < c.x0 + 3.0 * c.w / 4 && y >= c.y0 + 3.0 * c.h / 4 && y <= c.y0 + c.h + kHandleHalf;
}

bool onSizeCorner(const CaptureBox &c, int x, int y)
{
    return picture::distance(x, y, c.x0 + c.w, c.y0 + c.h) < 10;
}

std::optional<std::uint32_t> channelStep(std::uint32_t pchan, std::uint32_t input, bool requestPending)
{
    constexpr std::uint32_t kLastInput = 8;
    // Inputs outside 1..8 (0 or a frame) never get a step, and neither does a request that is
    // already pending.
    if (input < 1 || input > kLastInput || pchan == input || requestPending)
        return std::nullopt;
    return input;
}

}  // namespace varnel::logos
