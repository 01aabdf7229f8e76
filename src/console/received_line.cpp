/*
 * Turns one reported line into the fields the received grid shows. analyseLine() runs lineValue()
 * first and drops a line whose digits overflow 32 bits. lineCode() then keeps the printable
 * non-digit characters. The binary, hex and escaped forms are computed from a row when asked for.
 * Each helper is a single pass over its input.
 */
#include "console/received_line.h"

#include <cmath>

namespace varnel::console {

std::string lineCode(std::string_view line)
{
    std::string code;
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        // 33..47 are the characters before '0' and 58..127 those from ':' up, so digits, blank and
        // control bytes are skipped: "A-1" gives "A-".
        if ((u >= 33 && u <= 47) || (u >= 58 && u <= 127))
            code += c;
    }
    return code;
}

std::optional<std::uint32_t> lineValue(std::string_view line)
{
    std::uint64_t value = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            continue;
        // Digits anywhere in the line join, so "R12x34" gives 1234. The check runs after each
        // digit, so the 64-bit sum never exceeds 10 * 0xFFFFFFFF + 9.
        value = value * 10 + std::uint64_t(c - '0');
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

std::string binaryText(std::uint32_t value)
{
    if (value == 0)
        return "0";
    // round(log2 v) is never below the number of significant bits minus one,
    // so the digits always hold the value; a leading 0 appears above 2^(k+0.5).
    const int digits = int(std::lround(std::log2(double(value)))) + 1;
    std::string text(std::size_t(digits), '0');
    // The i < 32 bound matters because 4294967295 gets 33 digits and shifting 1u by 32 is
    // undefined. The extra top digit stays '0'.
    for (int i = 0; i < digits && i < 32; ++i)
        if (value & (1u << i))
            text[std::size_t(digits - 1 - i)] = '1';
    return text;
}

std::string hexText(std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // A do-while, so zero still yields "0".
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

std::string escapedText(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        // Named escapes are tried first so they are not written as \x codes. The backslash is
        // doubled so an escape in the text cannot be mistaken for a real one.
        case '\r': text += "\\r"; continue;
        case '\n': text += "\\n"; continue;
        case '\t': text += "\\t"; continue;
        case '\\': text += "\\\\"; continue;
        default: break;
        }
        // Byte 127 becomes "\x7f", with lower-case hex digits.
        if (u < 32 || u > 126) {
            text += "\\x";
            text += kDigits[u >> 4];
            text += kDigits[u & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<ReceivedRow> analyseLine(std::string_view line, std::int64_t ms)
{
    const std::optional<std::uint32_t> value = lineValue(line);
    if (!value)
        return std::nullopt;
    return ReceivedRow{std::string(line), lineCode(line), *value, ms};
}

}  // namespace varnel::console
