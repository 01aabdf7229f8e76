/*
 * Converts linearly between a register's device range and its displayed range. The limit
 * differences and products use checked int arithmetic, and the division is done in long double.
 * Rounding takes the nearest integer, halves away from zero.
 */
#include "widgets/binding/conversion.h"

#include <cmath>
#include <stdexcept>

namespace varnel::picture {

namespace {

int checkedSub(int a, int b)
{
    int r = 0;
    // The compiler builtin reports overflow instead of wrapping, and it becomes
    // std::overflow_error.
    if (__builtin_sub_overflow(a, b, &r))
        throw std::overflow_error("Integer overflow");
    return r;
}

int checkedMul(int a, int b)
{
    int r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("Integer overflow");
    return r;
}

// Nearest integer, halves away from zero.
long long roundHalfAway(long double x)
{
    return std::llround(x);
}

}  // namespace

std::string TConversion::PositionDriver(int value) const
{
    if (m_minDriver == m_maxDriver)
        return "0";
    // Conversion1 maps device 0 to 255/255·0 − 128 = −128 and device 255 to 127. Conversion_Zoom
    // maps device 100 to 200/100 scaled, 100·100/200 + 100 = 150.
    const long double x = static_cast<long double>(checkedSub(m_maxAffichage, m_minAffichage)) /
                              static_cast<long double>(checkedSub(m_maxDriver, m_minDriver)) * value +
                          m_minAffichage;
    // Three significant digits cover every configured range; a wider one still
    // shows its whole integer rather than an exponent.
    return std::to_string(roundHalfAway(x));
}

int TConversion::PositionAffichage(int displayed) const
{
    const int displayRange = checkedSub(m_maxAffichage, m_minAffichage);
    if (displayed < m_minAffichage || displayed > m_maxAffichage)
        displayed = static_cast<int>(roundHalfAway(m_minAffichage + static_cast<long double>(displayRange) / 2));
    if (m_minAffichage == m_maxAffichage)
        return 0;
    const int product = checkedMul(checkedSub(displayed, m_minAffichage), checkedSub(m_maxDriver, m_minDriver));
    // Conversion_Zoom: displayed 150 gives (150 − 100)·200 / 100 = 100.
    return static_cast<int>(roundHalfAway(static_cast<long double>(product) / displayRange));
}

}  // namespace varnel::picture
