#pragma once
// The general number format of the windows' seconds and frequencies: the
// shortest text, without trailing zeros or a trailing decimal point ("2", "1.5",
// "0.1", "59.94", "100").

#include <string>

namespace varnel::app {

/// Digits that make arithmetic noise disappear (0.1 + 0.2 shows as "0.3") while
/// keeping every digit an operator can type.
inline constexpr int kGeneralDigits = 15;

/// `value` with at most `significantDigits` significant digits (1..17).
///
/// Rounding works on the decimal digits of the shortest text that reads back as
/// `value` (2.345 is "2.345", not the binary 2.34499...), half away from zero:
/// 2.345 with 3 digits is "2.35", 0.125 with 2 is "0.13", -2.5 with 1 is "-3".
///
/// Positional notation for magnitudes from 1e-5 to below 1e15, which covers
/// everything the windows show; outside it, "1.5e+20" / "1e-07". Negative zero
/// is "0"; not-a-number and infinities are "nan", "inf", "-inf".
std::string formatGeneral(double value, int significantDigits = kGeneralDigits);

}  // namespace varnel::app
