#pragma once
// Text colours that stay readable on the surface behind them. A state colour
// (red: on main, green: on preview, ...) keeps its hue but is darkened, or on a
// dark surface lightened, until it stands out from that surface at least as
// much as body text has to (relative-luminance contrast of 4.5:1).

#include <QColor>

namespace varnel::app {

/// The contrast body text needs to be read at a glance.
inline constexpr double kTextContrast = 4.5;

/// Relative luminance of an sRGB colour, 0 (black) .. 1 (white).
double relativeLuminance(const QColor &colour);
/// Contrast ratio of two colours, 1 .. 21, the same whichever comes first.
double contrastRatio(const QColor &a, const QColor &b);
/// `wanted`, or the nearest shade of its hue that reaches `ratio` against
/// `background`: darker on a light surface, lighter on a dark one.
QColor readableOn(const QColor &wanted, const QColor &background, double ratio = kTextContrast);

}  // namespace varnel::app
