/*
 * Small stateless helpers for the framing controls: two rounding rules, clamping, distance, and
 * hit-testing against a floating-point rectangle whose edges count as inside it.
 */
#include "core/framing/framing_math.h"

#include <algorithm>
#include <cmath>

namespace varnel::picture {

std::int64_t roundNearest(double value)
{
    return std::int64_t(std::llround(value));
}

std::int64_t roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return std::int64_t(floor) + 1;
    if (fraction < 0.5)
        return std::int64_t(floor);
    const auto f = std::int64_t(floor);
    // Exact halves go to the even neighbour; for -2.5 the floor -3 is odd (its remainder is -1),
    // so the result is -2.
    return (f % 2 == 0) ? f : f + 1;
}

int clampRegister(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, 0, 255));
}

double clampTo(double value, double lo, double hi)
{
    return std::max(lo, std::min(value, hi));
}

double distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

bool FrameRect::near(double x, double y, double margin) const
{
    return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
}

FrameRect FrameRect::intersected(const FrameRect &clip) const
{
    FrameRect r{std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
                std::min(bottom, clip.bottom)};
    // Without overlap the result collapses to zero width or height instead of inverting:
    // {0,0,10,10} clipped to {20,0,30,10} gives left and right both 20.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

Edge edgeAt(const FrameRect &r, double x, double y, double tolerance)
{
    const bool withinX = x >= r.left - tolerance && x <= r.right + tolerance;
    const bool withinY = y >= r.top - tolerance && y <= r.bottom + tolerance;
    // The tests run top, bottom, left, right, so near a corner, or on a rectangle thinner than
    // twice the tolerance, the earlier edge wins.
    if (withinX && std::abs(y - r.top) <= tolerance)
        return Edge::Top;
    if (withinX && std::abs(y - r.bottom) <= tolerance)
        return Edge::Bottom;
    if (withinY && std::abs(x - r.left) <= tolerance)
        return Edge::Left;
    if (withinY && std::abs(x - r.right) <= tolerance)
        return Edge::Right;
    return Edge::None;
}

}  // namespace varnel::picture
