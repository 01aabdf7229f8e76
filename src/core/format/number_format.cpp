/*
 * Formats a double by taking the shortest decimal digits that read back as it, rounding those
 * digits to the requested count, then writing them positionally or with an exponent. Decimal
 * carries the digits between the steps: shortestDigits fills it, roundTo cuts it, and positional
 * or exponential renders it. formatGeneral handles nan, infinities and zero before this path and
 * adds the sign after it, so the helpers only ever see positive magnitudes.
 */
#include "core/format/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace varnel::app {

namespace {

constexpr int kMaxDigits = 17;  // a double never needs more
// Exponents -5 through 14 are written positionally, so 1e-5 gives "0.00001" while 1e15 gives
// "1e+15".
constexpr int kLowestPlainExponent = -5;
constexpr int kFirstExponentForm = 15;

/// A positive number as decimal digits d1 d2 d3 ... meaning d1.d2d3... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

/// The shortest digits that read back as `magnitude` (> 0, finite).
Decimal shortestDigits(double magnitude)
{
    char buf[64];
    // Scientific form puts exactly one digit before the point, so the digits without the point and
    // the number after 'e' map straight onto Decimal.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const std::string_view text(buf, ec == std::errc{} ? std::size_t(end - buf) : 0);
    const std::size_t e = text.find('e');
    Decimal d;
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits += c;
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return d;
}

/// Cuts `d` to `count` digits, half away from zero, and drops trailing zeros.
void roundTo(Decimal &d, std::size_t count)
{
    if (d.digits.size() > count) {
        // Only the first dropped digit decides; the magnitude is positive here, so rounding up
        // becomes half away from zero once the sign is added back.
        const bool up = d.digits[count] >= '5';
        d.digits.resize(count);
        if (up) {
            std::size_t i = count;
            while (i > 0 && d.digits[i - 1] == '9')
                d.digits[--i] = '0';
            // Cutting "999" at exponent 0 to 2 digits carries "99" through to "00", so "1" is
            // prepended, the extra digit dropped and the exponent raised, giving "1" at exponent
            // 1, shown as "10".
            if (i == 0) {
                d.digits.insert(d.digits.begin(), '1');  // 9.99 -> 10.0
                d.digits.pop_back();
                ++d.exponent;
            } else {
                ++d.digits[i - 1];
            }
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
}

std::string positional(const Decimal &d)
{
    const int intDigits = d.exponent + 1;
    // Digits "125" at exponent -3 give intDigits -2, so the text is "0.", two zeros, then "125":
    // "0.00125".
    if (intDigits <= 0)
        return "0." + std::string(std::size_t(-intDigits), '0') + d.digits;
    const std::size_t n = std::size_t(intDigits);
    if (d.digits.size() <= n)
        return d.digits + std::string(n - d.digits.size(), '0');
    return d.digits.substr(0, n) + "." + d.digits.substr(n);
}

std::string exponential(const Decimal &d)
{
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        s.append(".").append(d.digits, 1);
    const int e = std::abs(d.exponent);
    s += d.exponent < 0 ? "e-" : "e+";
    // The exponent always shows at least two digits: digits "1" at exponent -7 give "1e-07".
    if (e < 10)
        s += '0';
    return s + std::to_string(e);
}

}  // namespace

std::string formatGeneral(double value, int significantDigits)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return "0";  // also for -0

    Decimal d = shortestDigits(std::fabs(value));
    // Digit counts outside 1..17 are clamped, so 0 behaves as 1 and 40 as 17.
    roundTo(d, std::size_t(std::clamp(significantDigits, 1, kMaxDigits)));
    const bool plain = d.exponent >= kLowestPlainExponent && d.exponent < kFirstExponentForm;
    const std::string text = plain ? positional(d) : exponential(d);
    return value < 0 ? "-" + text : text;
}

}  // namespace varnel::app
