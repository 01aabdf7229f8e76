// A received line as the console shows it: its code, its value, and the value in
// binary (round(log2 v) + 1 digits) and upper-case hexadecimal; a value above
// 32 bits is not shown; the escaped view shows every byte that is not plain text.
#include "console/received_line.h"

#include <gtest/gtest.h>

using namespace varnel::console;

namespace {

struct LineCase {
    const char *line;
    const char *code;
    std::optional<std::uint32_t> value;
};

const LineCase kLines[] = {
    {"CN3", "CN", 3},
    {"cn3", "cn", 3},
    {"-5", "-", 5},
    {"#1", "#", 1},
    {"DEV41", "DEV", 41},
    {"ADBG", "ADBG", 0},               // no digits: 0
    {"cn 3", "cn", 3},                 // blanks are no part of the code
    {"x1F2", "xF", 12},                // every digit joins the value, every letter the code
    {"\tY\x01\x7F\xE9Q7", "Y\x7FQ", 7},  // control characters and bytes above 127 dropped, 127 kept
    {"AB4294967295", "AB", 4294967295u},
    {"AB4294967296", "AB", std::nullopt},  // above 32 bits: the line is not shown
    {"AB00000000000000000000042", "AB", 42},  // leading zeros never overflow
    {"AB99999999999999999999999", "AB", std::nullopt},
};

TEST(ReceivedLine, CodeAndValue)
{
    for (const LineCase &c : kLines) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineCode(c.line), c.code);
        EXPECT_EQ(lineValue(c.line), c.value);
        const auto row = analyseLine(c.line, 17);
        ASSERT_EQ(row.has_value(), c.value.has_value());
        if (row) {
            EXPECT_EQ(row->line, c.line);
            EXPECT_EQ(row->code, c.code);
            EXPECT_EQ(row->ms, 17);
        }
    }
}

TEST(ReceivedLine, BinaryDigitRule)
{
    const std::pair<std::uint32_t, const char *> cases[] = {
        {0, "0"},
        {1, "1"},
        {2, "10"},
        {3, "011"},
        {4, "100"},
        {5, "101"},
        {6, "0110"},
        {7, "0111"},
        {8, "1000"},
        {11, "1011"},
        {12, "01100"},
        {181, "10110101"},   // log2 181 = 7.4998: eight digits
        {182, "010110110"},  // log2 182 = 7.5078: nine digits
        {65535, "01111111111111111"},
        {2147483648u, "10000000000000000000000000000000"},
        {4294967295u, "011111111111111111111111111111111"},
    };
    for (const auto &[value, digits] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(binaryText(value), digits);
    }
    EXPECT_EQ(binaryText(4294967295u).size(), 33u);
}

TEST(ReceivedLine, HexadecimalUpperCaseWithoutLeadingZeros)
{
    const std::pair<std::uint32_t, const char *> cases[] = {
        {0, "0"}, {3, "3"}, {10, "A"}, {255, "FF"}, {256, "100"}, {0xABCDEF, "ABCDEF"}, {4294967295u, "FFFFFFFF"}};
    for (const auto &[value, hex] : cases)
        EXPECT_EQ(hexText(value), hex) << value;
}

TEST(ReceivedLine, EscapedView)
{
    using namespace std::string_literals;
    const std::pair<std::string, const char *> cases[] = {
        {"cn3", "cn3"},
        {"3cn\r", "3cn\\r"},
        {"a\nb\tc", "a\\nb\\tc"},
        {"\x00\x1b\x7f"s, "\\x00\\x1b\\x7f"},
        {"\xe9t\xc3\xa9", "\\xe9t\\xc3\\xa9"},
        {"C:\\x41", "C:\\\\x41"},  // a real backslash cannot be taken for an escape
    };
    for (const auto &[bytes, shown] : cases)
        EXPECT_EQ(escapedText(bytes), shown);
}

}  // namespace
