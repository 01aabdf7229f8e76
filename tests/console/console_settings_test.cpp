// The console's settings file: what the lines give, what is written, and that a
// descriptor holding ";" (or "\") reads back the same; malformed lines are
// skipped without losing the rest.
#include "console/console_settings.h"

#include <gtest/gtest.h>

using namespace varnel::console;

namespace {

TEST(ConsoleSettings, ReadsButtonsBoxesAndPlace)
{
    const ConsoleSettings s = parseConsoleSettings({
        "0=Input 3;3cn",
        "29=Reset;1YR;2YR",        // the string runs to the end of the line, ";" included
        "5=;7HP",                  // an empty descriptor
        "6=no separator",          // all descriptor
        "checked3=False",          // names in any case
        "Checked268=False",
        "Checked269=False",        // no such row
        "Checked4=maybe",          // not a Boolean
        "Top=-20",
        "Left=35",
        "SizeW=900",
        "SizeH=x",                 // not a number
        "garbage without equals",
        "30=no such button",
    });
    EXPECT_EQ(s.buttons[0], (CommandButton{"Input 3", "3cn"}));
    EXPECT_EQ(s.buttons[29], (CommandButton{"Reset", "1YR;2YR"}));
    EXPECT_EQ(s.buttons[5], (CommandButton{"", "7HP"}));
    EXPECT_EQ(s.buttons[6], (CommandButton{"no separator", ""}));
    EXPECT_EQ(s.buttons[1], CommandButton{});
    for (int i = 0; i < kDescriptionCount; ++i)
        EXPECT_EQ(s.checked[std::size_t(i)], i != 3 && i != 268) << i;
    EXPECT_EQ(s.top, -20);
    EXPECT_EQ(s.left, 35);
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, std::nullopt);
}

TEST(ConsoleSettings, WrittenLinesInOrder)
{
    ConsoleSettings s;
    s.buttons[2] = {"Preview 3", "3cn"};
    s.checked[1] = false;
    s.top = 10;
    s.left = 20;
    s.width = 800;
    s.height = 600;
    const auto lines = consoleSettingsLines(s);
    ASSERT_EQ(lines.size(), 30u + 269u + 4u);
    EXPECT_EQ(lines[0], "0=;");
    EXPECT_EQ(lines[2], "2=Preview 3;3cn");
    EXPECT_EQ(lines[30], "Checked0=True");
    EXPECT_EQ(lines[31], "Checked1=False");
    EXPECT_EQ(lines[298], "Checked268=True");
    EXPECT_EQ(lines[299], "Top=10");
    EXPECT_EQ(lines[302], "SizeH=600");
    EXPECT_EQ(parseConsoleSettings(lines), s);
}

TEST(ConsoleSettings, DescriptorsReadBackTheSame)
{
    const CommandButton buttons[] = {
        {"A;B", "1PC"},
        {"back\\slash", "2PC"},
        {"ends with \\", "x;y"},
        {";", ";"},
        {"\\;", ""},
        {"Entrée é", "3cn"},
    };
    for (const CommandButton &b : buttons) {
        SCOPED_TRACE(b.descriptor);
        EXPECT_EQ(parseButtonValue(buttonValue(b)), b);
    }
    ConsoleSettings s;
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        s.buttons[i] = buttons[i];
    EXPECT_EQ(parseConsoleSettings(consoleSettingsLines(s)), s);
    // A backslash not before ";" or "\" stays as it is (files written before escaping).
    EXPECT_EQ(parseButtonValue("C:\\x;1PC"), (CommandButton{"C:\\x", "1PC"}));
}

}  // namespace
