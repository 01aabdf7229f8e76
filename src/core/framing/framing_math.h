#pragma once
// Arithmetic shared by the framing controls: rounding (nearest, and nearest with
// halves to even), clamping to the register range 0..255, distances, and a plain
// rectangle in floating point. Plain C++, no widgets.

#include <cstdint>

namespace varnel::picture {

/// Nearest integer, halves away from zero (drawing corners).
std::int64_t roundNearest(double value);
/// Nearest integer, halves to even (127.5 -> 128, 126.5 -> 126).
std::int64_t roundHalfEven(double value);
/// Clamps to the 0..255 range of a position or size register.
int clampRegister(std::int64_t value);
/// Clamps `value` to lo..hi.
double clampTo(double value, double lo, double hi);
/// Distance between two points.
double distance(double x0, double y0, double x1, double y1);

/// A rectangle in floating point, edges included.
struct FrameRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    /// Whether (x, y) lies within the rectangle grown by `margin` on every side.
    bool near(double x, double y, double margin) const;
    /// The rectangle's part inside `clip`.
    FrameRect intersected(const FrameRect &clip) const;
};

/// The cursors the framing controls show; framing_paint.h maps them to Qt's.
enum class FramingCursor : std::uint8_t { Default, Move, Hand, ResizeHorizontal, ResizeVertical, ResizeDiagonal };

/// Which edge of a rectangle a point is on (within a tolerance).
enum class Edge : std::uint8_t { None, Left, Right, Top, Bottom };

/// The edge of `r` that (x, y) lies on within `tolerance` pixels, the
/// horizontal edges tested first; None when it lies on none.
Edge edgeAt(const FrameRect &r, double x, double y, double tolerance);

}  // namespace varnel::picture
