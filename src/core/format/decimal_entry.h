#pragma once
// Durations the operator types in seconds ("2.5") and the program keeps in
// tenths of a second (25). The text is read digit by digit, never through a
// binary floating-point value, so what the operator sees is what is stored.

#include <optional>
#include <string_view>

namespace varnel::app {

/// Reads `text` as a number of seconds with at most one decimal and returns it in
/// tenths, when it lies in minTenths..maxTenths.
///
/// Accepted: blanks (spaces, tabs) around the number; '.' or ',' as the decimal
/// separator; "5." and ".5"; fraction digits past the tenths only when they are
/// all zeros ("2.50" is 25, "2.55" is refused). A leading '-' only when the range
/// admits negative values (a duration never does); '+' never. Refused: empty
/// text, a lone separator, two separators, inner blanks, letters, exponents,
/// thousands separators, and anything outside the range.
std::optional<int> parseTenths(std::string_view text, int minTenths, int maxTenths);

/// `text` without the blanks (spaces, tabs) around it.
std::string_view trimBlanks(std::string_view text);

}  // namespace varnel::app
