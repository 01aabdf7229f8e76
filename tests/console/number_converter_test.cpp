// The number converter: a row edited or keyed recomputes the other two; leading
// zeros go, binary takes only 0 and 1, a row without a number (or one above
// 4294967295) gives "0" elsewhere; the keypad keys a row cannot take are inactive.
#include "console/number_converter.h"

#include <gtest/gtest.h>

using namespace varnel::console;
using Row = TNumberConverter::Row;
using Key = TNumberConverter::Key;

namespace {

struct EditCase {
    Row row;
    const char *typed;
    const char *dec;
    const char *bin;
    const char *hex;
};

const EditCase kEdits[] = {
    {Row::Dec, "6", "6", "0110", "6"},
    {Row::Dec, "255", "255", "011111111", "FF"},  // log2 255 rounds to 8: nine digits
    {Row::Dec, "007", "7", "0111", "7"},  // leading zeros removed
    {Row::Dec, "0", "0", "0", "0"},
    {Row::Dec, "4294967295", "4294967295", "011111111111111111111111111111111", "FFFFFFFF"},
    {Row::Dec, "4294967296", "4294967296", "0", "0"},  // above 32 bits: not a number
    {Row::Dec, "12a", "12a", "0", "0"},
    {Row::Dec, "", "", "0", "0"},
    {Row::Bin, "101", "5", "101", "5"},
    {Row::Bin, "1x2", "4", "100", "4"},  // any other character becomes 0
    {Row::Bin, "0110", "6", "110", "6"},
    {Row::Bin, "111111111111111111111111111111111", "0", "111111111111111111111111111111111", "0"},
    {Row::Hex, "ff", "255", "011111111", "FF"},
    {Row::Hex, "FFFFFFFF", "4294967295", "011111111111111111111111111111111", "FFFFFFFF"},
    {Row::Hex, "100000000", "0", "0", "100000000"},
    {Row::Hex, "G1", "0", "0", "G1"},
    {Row::Hex, "00A", "10", "1010", "A"},
};

TEST(NumberConverter, EditingARowRecomputesTheOthers)
{
    for (const EditCase &c : kEdits) {
        SCOPED_TRACE(c.typed);
        TNumberConverter conv;
        conv.setValue(99);
        conv.edit(c.row, c.typed);
        EXPECT_EQ(conv.text(Row::Dec), c.dec);
        EXPECT_EQ(conv.text(Row::Bin), c.bin);
        EXPECT_EQ(conv.text(Row::Hex), c.hex);
    }
}

TEST(NumberConverter, SetValueFillsAllRows)
{
    TNumberConverter conv;
    conv.setValue(3);
    EXPECT_EQ(conv.text(Row::Dec), "3");
    EXPECT_EQ(conv.text(Row::Bin), "011");
    EXPECT_EQ(conv.text(Row::Hex), "3");
}

TEST(NumberConverter, KeypadActiveKeys)
{
    for (Key k : TNumberConverter::kKeys) {
        const char c = char(k);
        const bool letter = c >= 'A' && c <= 'F';
        const bool twoToNine = c >= '2' && c <= '9';
        SCOPED_TRACE(c);
        EXPECT_EQ(TNumberConverter::keyActive(Row::Dec, k), !letter);
        EXPECT_EQ(TNumberConverter::keyActive(Row::Bin, k), !letter && !twoToNine);
        EXPECT_TRUE(TNumberConverter::keyActive(Row::Hex, k));
    }
}

TEST(NumberConverter, KeypadAppendsClearsAndErases)
{
    TNumberConverter conv;
    conv.press(Row::Dec, Key::Clear);
    EXPECT_EQ(conv.text(Row::Dec), "");
    EXPECT_EQ(conv.text(Row::Hex), "0");
    for (Key k : {Key::D0, Key::D1, Key::D2})
        conv.press(Row::Dec, k);
    EXPECT_EQ(conv.text(Row::Dec), "12");
    EXPECT_EQ(conv.text(Row::Hex), "C");
    conv.press(Row::Dec, Key::A);  // inactive on the decimal row
    EXPECT_EQ(conv.text(Row::Dec), "12");
    conv.press(Row::Dec, Key::Backspace);
    EXPECT_EQ(conv.text(Row::Dec), "1");
    EXPECT_EQ(conv.text(Row::Bin), "1");
    conv.press(Row::Bin, Key::D2);  // inactive on the binary row
    conv.press(Row::Bin, Key::D1);
    EXPECT_EQ(conv.text(Row::Dec), "3");
    conv.press(Row::Hex, Key::F);
    EXPECT_EQ(conv.text(Row::Hex), "3F");
    EXPECT_EQ(conv.text(Row::Dec), "63");
    conv.press(Row::Hex, Key::Backspace);
    conv.press(Row::Hex, Key::Backspace);
    conv.press(Row::Hex, Key::Backspace);  // nothing left to erase
    EXPECT_EQ(conv.text(Row::Hex), "");
    EXPECT_EQ(conv.text(Row::Dec), "0");
}

}  // namespace
