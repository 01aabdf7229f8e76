#include "picture/effects/effect_text.h"

#include "core/format/decimal_entry.h"
#include "core/format/number_format.h"

#include <climits>

namespace varnel::picture {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Digits with at most one separator, and at least one digit ("12", "1.25", ",5").
bool isPlainNumber(std::string_view text)
{
    const std::size_t separator = text.find_first_of(".,");
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == separator)
            continue;
        if (!isDigit(text[i]))
            return false;
        digit = true;
    }
    return digit;
}

/// A plain number with a non-zero digit past the tenths ("1.25", "0.05").
bool finerThanTenths(std::string_view text, std::size_t &separator)
{
    separator = text.find_first_of(".,");
    if (separator == std::string_view::npos || separator + 2 >= text.size())
        return false;
    return text.find_first_not_of('0', separator + 2) != std::string_view::npos;
}

/// "1.25" in tenths, written out: "12.5" (the separator moved one place right).
std::string timesTen(std::string_view text, std::size_t separator)
{
    std::string whole(text.substr(0, separator));
    whole += text[separator + 1];
    const std::size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
    return whole + "." + std::string(text.substr(separator + 2));
}

// Appended rather than prepended: GCC 12 warns wrongly about inserting at the
// front of a string it has inlined.
std::string inQuotes(std::string_view text)
{
    std::string out = "'";
    out.append(text);
    out += '\'';
    return out;
}

}  // namespace

std::string durationText(std::uint32_t tenths)
{
    return app::formatGeneral(double(tenths) / 10.0, 3) + "s";
}

SecondsEntry readSecondsEntry(std::string_view text)
{
    std::string_view number = app::trimBlanks(text);
    if (!number.empty() && number.back() == 's')
        number = app::trimBlanks(number.substr(0, number.size() - 1));
    SecondsEntry entry;
    if (const auto tenths = app::parseTenths(number, 0, INT_MAX)) {
        entry.kind = SecondsEntry::Tenths;
        entry.tenths = *tenths;
        return entry;
    }
    std::size_t separator = 0;
    if (isPlainNumber(number) && finerThanTenths(number, separator)) {
        entry.kind = SecondsEntry::NotWholeTenths;
        entry.message = inQuotes(timesTen(number, separator)) + " is not a valid integer value";
    } else if (isPlainNumber(number)) {
        // Too large for any duration: out of every range, not a typing error.
        entry.kind = SecondsEntry::Tenths;
        entry.tenths = INT_MAX;
    } else {
        entry.kind = SecondsEntry::NotANumber;
        entry.message = inQuotes(text) + " is not a valid floating point value";
    }
    return entry;
}

std::string keyCaption(std::string_view caption)
{
    std::string out(caption);
    if (out.size() <= 15)
        return out;
    const std::size_t blank = out.find(' ', 12);
    if (blank != std::string::npos)
        out[blank] = '\n';
    return out;
}

}  // namespace varnel::picture
