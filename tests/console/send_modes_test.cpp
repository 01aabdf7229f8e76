// The send box's four modes: what each key sends, and typing a text (one write
// per character, CR left out, LF kept).
#include "console/send_modes.h"

#include <gtest/gtest.h>

using namespace varnel::console;

namespace {

using Writes = std::vector<std::string>;

/// Types `keys` into an empty send box in `mode`: the caret line grows with
/// each key and starts afresh after Enter.
Writes typeKeys(SendMode mode, const std::string &keys)
{
    Writes writes;
    std::string line;
    for (char k : keys) {
        if (auto w = keyWrite(mode, k, line))
            writes.push_back(*w);
        if (k == kEnter)
            line.clear();
        else
            line += k;
    }
    return writes;
}

TEST(SendModes, ModeFromTheTwoChoices)
{
    EXPECT_EQ(sendModeOf(true, true), SendMode::DirectWithCr);
    EXPECT_EQ(sendModeOf(true, false), SendMode::Direct);
    EXPECT_EQ(sendModeOf(false, true), SendMode::OnEnterWithCr);
    EXPECT_EQ(sendModeOf(false, false), SendMode::OnEnter);
}

TEST(SendModes, KeysTypedInEachMode)
{
    struct Case {
        SendMode mode;
        std::string keys;
        Writes writes;
    };
    const Case cases[] = {
        {SendMode::OnEnter, "1PC\r", {"1PC"}},
        {SendMode::OnEnterWithCr, "1PC\r", {"1PC\r"}},
        {SendMode::DirectWithCr, "1PC\r", {"1", "P", "C", "\r"}},
        {SendMode::Direct, "1PC\r", {"1", "P", "C"}},
        {SendMode::OnEnter, "3cn\r5HP\r", {"3cn", "5HP"}},
        {SendMode::OnEnter, "\r", {}},                   // empty line
        {SendMode::OnEnterWithCr, "\r", {}},
        {SendMode::OnEnter, "\b\r", {}},                 // one backspace
        {SendMode::OnEnter, "\b\b\r", {"\b\b"}},
        {SendMode::Direct, "a\t\b\x1b", {"a", "\t", "\b", "\x1b"}},  // control keys are characters
        {SendMode::DirectWithCr, "\n", {"\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(typeKeys(c.mode, c.keys), c.writes);
    }
}

TEST(SendModes, LineModesSendTheWholeCaretLine)
{
    // The caret sits inside the line: Enter sends the whole line, not only the text before the caret.
    EXPECT_EQ(keyWrite(SendMode::OnEnter, kEnter, "12HP"), std::optional<std::string>("12HP"));
    EXPECT_EQ(keyWrite(SendMode::OnEnter, 'x', "12HP"), std::nullopt);
}

TEST(SendModes, TypingAText)
{
    EXPECT_EQ(typedWrites("PC"), (Writes{"P", "C"}));
    EXPECT_EQ(typedWrites("1PC\r\n2PC\r\n"), (Writes{"1", "P", "C", "\n", "2", "P", "C", "\n"}));
    EXPECT_EQ(typedWrites(""), Writes{});
}

}  // namespace
