#pragma once
// A line the device reported, as the service console shows it: the line, its
// code (its letters and punctuation), its value (all its digits) in decimal,
// binary and hexadecimal, and when it arrived.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::console {

/// The characters of `line` whose codes are 33..47 or 58..127 (digits, blanks,
/// control characters and bytes above 127 are left out): "CN3" gives "CN",
/// "-5" gives "-".
std::string lineCode(std::string_view line);

/// All the decimal digits of `line` joined and read as one number, 0 when there
/// are none; nothing when the number is above 4294967295.
std::optional<std::uint32_t> lineValue(std::string_view line);

/// round(log2 v) + 1 binary digits, most significant first: 0 gives "0", 3
/// "011", 5 "101", 6 "0110", 4294967295 33 digits.
std::string binaryText(std::uint32_t value);

/// Upper-case hexadecimal without leading zeros: 0 gives "0", 255 "FF".
std::string hexText(std::uint32_t value);

/// `bytes` with every control character, byte above 126 and backslash escaped,
/// so that a line shows what crossed the wire: CR "\r", LF "\n", tab "\t",
/// other bytes "\x00", a backslash "\\".
std::string escapedText(std::string_view bytes);

/// One row of the received grid.
struct ReceivedRow {
    std::string line;   ///< as the driver matched it, without its CR LF
    std::string code;
    std::uint32_t value = 0;
    std::int64_t ms = 0;  ///< arrival, milliseconds since the console started

    std::string decimal() const { return std::to_string(value); }
    std::string binary() const { return binaryText(value); }
    std::string hex() const { return hexText(value); }
};

/// The row of `line` arrived at `ms`; nothing when its value does not fit 32 bits
/// (such a line is not shown).
std::optional<ReceivedRow> analyseLine(std::string_view line, std::int64_t ms);

}  // namespace varnel::console
