// The show key table and the reading of a key press: a key that two rows claim
// would act twice or unpredictably, and a shifted digit read by its layout's
// symbol would put the wrong input on main.

#include "control/show_key_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

namespace varnel::control {
namespace {

// Every row of showKeys() is visited once. A (key, shift) pair met twice fails and names the row
// through keyLabel. The distinct (action, number) pairs are counted apart, so two keys bound to
// one action count as one target.
TEST(ShowKeyTable, EachKeyHasOneRowAndEachActionItsKeys)
{
    // The key code and the shift flag together form the identity, so a key and its shifted form
    // may belong to different rows.
    std::set<std::pair<int, bool>> seen;
    // The number separates the rows of one action, such as inputs and effect keys; the press cases
    // expect 0 for the single actions.
    std::set<std::pair<ShowAction, int>> actions;
    for (const ShowKey &k : showKeys()) {
        // insert gives false in .second when the pair is already present, and the row's label goes
        // into the failure message.
        EXPECT_TRUE(seen.insert({k.key, k.shift}).second) << keyLabel(k);
        actions.insert({k.action, k.number});
    }
    // Inputs 1..8 on preview and on main, effect keys 1..12, and the four
    // single actions; TAKE has two keys.
    EXPECT_EQ(actions.size(), std::size_t(2 * kKeyedInputs + kKeyedEffectKeys + 4));
}

// One row of the parameterised press test holds the arguments given to findShowKey and the row
// expected back.
struct PressCase {
    const char *name;
    int key;
    bool shift;
    // This is the digit of the physical top-row key, or 0 where there is none. It lets a layout's
    // symbol such as '!' or '&' resolve to its digit.
    int topRowDigit;
    // When found is false, action and number are never compared.
    bool found;
    ShowAction action;
    int number;
};

// The cases sit on the edges of each range: 8 and F12 are the last keyed, while 9, 0 and F13 are
// absent. Shift is refused where no shifted row exists. Shift+9 shows that a physical digit
// outside 1..8 still finds nothing.
const PressCase kPresses[] = {
    {"digit", Qt::Key_3, false, 0, true, ShowAction::PreviewSource, 3},
    {"shifted digit", Qt::Key_3, true, 0, true, ShowAction::MainSource, 3},
    {"digit 8", Qt::Key_8, false, 0, true, ShowAction::PreviewSource, 8},
    {"digit 9 is no show key", Qt::Key_9, false, 0, false, {}, 0},
    {"digit 0 is no show key", Qt::Key_0, true, 0, false, {}, 0},
    // The layout's symbol on a shifted digit: the physical key decides.
    {"Shift+1 read as '!'", Qt::Key_Exclam, true, 1, true, ShowAction::MainSource, 1},
    {"Shift+2 read as '@'", Qt::Key_At, true, 2, true, ShowAction::MainSource, 2},
    {"Shift+6 read as '&'", Qt::Key_Ampersand, true, 6, true, ShowAction::MainSource, 6},
    {"Shift+7 read as '&'", Qt::Key_Ampersand, true, 7, true, ShowAction::MainSource, 7},
    {"unshifted top-row key of a layout with symbols there", Qt::Key_Ampersand, false, 1, true,
     ShowAction::PreviewSource, 1},
    {"Shift+9 read as '('", Qt::Key_ParenLeft, true, 9, false, {}, 0},
    {"a symbol without its physical key", Qt::Key_Exclam, true, 0, false, {}, 0},
    {"Space", Qt::Key_Space, false, 0, true, ShowAction::Take, 0},
    {"Return", Qt::Key_Return, false, 0, true, ShowAction::Take, 0},
    {"keypad Enter", Qt::Key_Enter, false, 0, true, ShowAction::Take, 0},
    {"Shift+Space is no show key", Qt::Key_Space, true, 0, false, {}, 0},
    {"B", Qt::Key_B, false, 0, true, ShowAction::Black, 0},
    {"Shift+B is no show key", Qt::Key_B, true, 0, false, {}, 0},
    {"F", Qt::Key_F, false, 0, true, ShowAction::FreezeMain, 0},
    {"Shift+F", Qt::Key_F, true, 0, true, ShowAction::FreezePreview, 0},
    {"F1", Qt::Key_F1, false, 0, true, ShowAction::EffectKey, 1},
    {"F12", Qt::Key_F12, false, 0, true, ShowAction::EffectKey, 12},
    {"F13 is no show key", Qt::Key_F13, false, 0, false, {}, 0},
    {"Shift+F5 is no show key", Qt::Key_F5, true, 0, false, {}, 0},
};

// The fixture is empty; FindsItsRow runs once for each element of kPresses.
class ShowKeyPress : public testing::TestWithParam<PressCase> {};

TEST_P(ShowKeyPress, FindsItsRow)
{
    const PressCase &c = GetParam();
    const ShowKey *key = findShowKey(c.key, c.shift, c.topRowDigit);
    // The assertion ends the case on a mismatch, so key is never dereferenced while null.
    ASSERT_EQ(key != nullptr, c.found);
    // A case that expects no row stops here, once the null is confirmed.
    if (!key)
        return;
    EXPECT_EQ(key->action, c.action);
    EXPECT_EQ(key->number, c.number);
}

// Test names may hold only letters, digits and underscores, so the lambda turns every other
// character into '_'. For example, "Shift+1 read as '!'" becomes Shift_1_read_as____.
INSTANTIATE_TEST_SUITE_P(Keys, ShowKeyPress, testing::ValuesIn(kPresses),
                         [](const testing::TestParamInfo<PressCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(ShowKeyTable, LabelsAndActionsReadAsTheOperatorReadsThem)
{
    // Each entry pairs a found row with its expected label and action text. The dereference relies
    // on findShowKey giving a row for every key listed, each called without a top-row digit.
    const std::pair<ShowKey, std::pair<const char *, const char *>> cases[] = {
        {*findShowKey(Qt::Key_3, false), {"3", "Input 3 on preview"}},
        {*findShowKey(Qt::Key_3, true), {"Shift+3", "Input 3 on main"}},
        {*findShowKey(Qt::Key_Space, false), {"Space", "TAKE"}},
        {*findShowKey(Qt::Key_Return, false), {"Return", "TAKE"}},
        {*findShowKey(Qt::Key_B, false), {"B", "Black on or off"}},
        {*findShowKey(Qt::Key_F, true), {"Shift+F", "Freeze preview on or off"}},
        {*findShowKey(Qt::Key_F12, false), {"F12", "Effect key 12"}},
    };
    for (const auto &[key, texts] : cases) {
        EXPECT_EQ(keyLabel(key), texts.first);
        EXPECT_EQ(actionText(key), texts.second);
    }
    // Beyond the sampled rows, every row in the table must give a non-empty label and action text.
    for (const ShowKey &k : showKeys()) {
        EXPECT_FALSE(keyLabel(k).empty());
        EXPECT_FALSE(actionText(k).empty());
    }
}

// showKeyLines() groups the rows of one action into a line. A numbered run is written as first …
// last, and the keys of one single action are joined by commas. The whole vector is compared, so
// the line order is checked too.
TEST(ShowKeyTable, LinesJoinTheKeysOfOneActionInOrder)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1 \u2026 8", "Input 1 \u2026 8 on preview"},
        {"Shift+1 \u2026 Shift+8", "Input 1 \u2026 8 on main"},
        {"Space, Return", "TAKE"},
        {"B", "Black on or off"},
        {"F", "Freeze main on or off"},
        {"Shift+F", "Freeze preview on or off"},
        {"F1 \u2026 F12", "Effect key 1 \u2026 12"},
    };
    // The lines are copied into string pairs so that one vector comparison covers both their
    // content and their order.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const ShowKeyLine &line : showKeyLines())
        lines.emplace_back(line.keys, line.action);
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace varnel::control
