/*
 * Keeps one text per row and keeps the three rows in step. edit tidies the typed row, parses it in
 * its base, and rewrites the other two rows from that value. press builds the new text from a
 * keypad key and passes it through edit, so tidying always applies. parse adds up digits in 64
 * bits and gives up as soon as the value passes 32 bits.
 */
#include "console/number_converter.h"

#include "console/received_line.h"
#include "device/registers/value_syntax.h"

#include <cctype>

namespace varnel::console {

namespace {

// Indexed by Row, whose values are 0, 1 and 2.
constexpr int kBase[3] = {10, 2, 16};

std::string tidied(TNumberConverter::Row row, std::string_view text)
{
    std::string t(text);
    // "1a1" typed in binary becomes "101". Leading zeros are then stripped down to one character,
    // so "0007" becomes "7" and "000" becomes "0". Empty text stays empty.
    if (row == TNumberConverter::Bin)
        for (char &c : t)
            if (c != '0' && c != '1')
                c = '0';
    if (row == TNumberConverter::Hex)
        for (char &c : t)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    while (t.size() > 1 && t.front() == '0')
        t.erase(t.begin());
    return t;
}

}  // namespace

std::optional<std::uint32_t> TNumberConverter::parse(Row row, std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // A 64-bit accumulator lets the overflow check run after each digit. Before a step the value
    // is at most 0xFFFFFFFF, and times 16 that still fits.
    std::uint64_t value = 0;
    for (char c : text) {
        const int d = digitValue(c, kBase[row]);
        // A negative digit value is taken as a character outside the base, and the whole text is
        // rejected.
        if (d < 0)
            return std::nullopt;
        value = value * std::uint64_t(kBase[row]) + std::uint64_t(d);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

void TNumberConverter::setValue(std::uint32_t value)
{
    m_text[Dec] = std::to_string(value);
    m_text[Bin] = binaryText(value);
    m_text[Hex] = hexText(value);
}

void TNumberConverter::edit(Row row, std::string_view text)
{
    m_text[row] = tidied(row, text);
    // Text that does not parse puts 0 in the other rows, while the edited row keeps its tidied
    // text. Nine F's in hex, for example, give "0" in decimal.
    const std::uint32_t v = parse(row, m_text[row]).value_or(0);
    if (row != Dec)
        m_text[Dec] = std::to_string(v);
    if (row != Bin)
        m_text[Bin] = binaryText(v);
    if (row != Hex)
        m_text[Hex] = hexText(v);
}

bool TNumberConverter::keyActive(Row row, Key key)
{
    // Clear and Backspace are the lowercase 'c' and 'b', so they count as no hex letter and are
    // active on every row.
    const char c = char(key);
    const bool hexLetter = c >= 'A' && c <= 'F';
    if (row == Dec)
        return !hexLetter;
    if (row == Bin)
        return !hexLetter && !(c >= '2' && c <= '9');
    return true;
}

void TNumberConverter::press(Row row, Key key)
{
    if (!keyActive(row, key))
        return;
    // The key works on a copy that then goes through edit. Pressing 0 on "0" gives "00", which
    // tidies back to "0".
    std::string t = m_text[row];
    if (key == Key::Clear)
        t.clear();
    else if (key == Key::Backspace) {
        if (!t.empty())
            t.pop_back();
    } else {
        t += char(key);
    }
    edit(row, t);
}

}  // namespace varnel::console
