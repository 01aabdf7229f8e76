#include "core/format/decimal_entry.h"

#include <cstdint>

namespace varnel::app {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> parseTenths(std::string_view text, int minTenths, int maxTenths)
{
    text = trimBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        if (minTenths >= 0)
            return std::nullopt;
        text.remove_prefix(1);
    }

    // Whole seconds. Beyond this bound no int range can hold the value, and the
    // bound keeps the 64-bit arithmetic below from overflowing.
    constexpr std::int64_t kTooLarge = std::int64_t(1) << 40;
    std::int64_t tenths = 0;
    std::size_t i = 0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        tenths = tenths * 10 + (text[i] - '0');
        if (tenths > kTooLarge)
            return std::nullopt;
        anyDigit = true;
    }
    tenths *= 10;

    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        if (i < text.size() && isDigit(text[i])) {
            tenths += text[i] - '0';
            anyDigit = true;
            ++i;
        }
        // Finer digits cannot be kept: only zeros may follow.
        for (; i < text.size() && isDigit(text[i]); ++i)
            if (text[i] != '0')
                return std::nullopt;
    }
    if (!anyDigit || i != text.size())
        return std::nullopt;

    if (negative)
        tenths = -tenths;
    if (tenths < minTenths || tenths > maxTenths)
        return std::nullopt;
    return int(tenths);
}

}  // namespace varnel::app
