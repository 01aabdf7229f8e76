#include "widgets/room/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace varnel::app {

double relativeLuminance(const QColor &colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &wanted, const QColor &background, double ratio)
{
    if (!wanted.isValid() || contrastRatio(wanted, background) >= ratio)
        return wanted;
    // Black and white reach the most contrast there is; step the colour towards
    // the one farther from the surface, so the hue is kept as long as possible.
    const bool darken = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background);
    const QColor target = darken ? QColor(Qt::black) : QColor(Qt::white);
    const QColor from = wanted.toRgb();
    constexpr int kSteps = 64;
    for (int step = 1; step <= kSteps; ++step) {
        const double t = double(step) / kSteps;
        // Whole 8-bit channels: the colour checked is the colour painted.
        auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        const QColor mixed(mix(from.red(), target.red()), mix(from.green(), target.green()),
                           mix(from.blue(), target.blue()));
        if (contrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    return target;
}

}  // namespace varnel::app
