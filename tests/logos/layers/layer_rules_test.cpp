// The tables of the logo and frame layers: what each layer mode shows, the logo
// menu's choices, the erase buttons, the STORE lists and the entry rules.
#include "logos/layers/layer_rules.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::logos;

TEST(ModeTabs, EachModeSelectsItsTabAndEraseModesShareOne)
{
    // Each pair is an LMODE value and the tab it should select; nullopt means the mode selects no
    // tab, which here holds for 6 and for any larger value such as 99.
    const std::vector<std::pair<std::uint32_t, std::optional<int>>> cases{
        {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, kEraseTab}, {5, kEraseTab}, {6, std::nullopt}, {99, std::nullopt}};
    for (const auto &[mode, tab] : cases)
        EXPECT_EQ(tabOfMode(mode), tab) << "LMODE " << mode;
    // "Transfer" never becomes LMODE: it opens the loader.
    for (int tab = 0; tab < kTransferTab; ++tab)
        EXPECT_EQ(modeOfTab(tab), std::optional<std::uint32_t>(tab));
    EXPECT_EQ(modeOfTab(kTransferTab), std::nullopt);
    // A negative tab index gives no mode either, so only tabs 0 up to kTransferTab - 1 map back,
    // each to the LMODE of the same number.
    EXPECT_EQ(modeOfTab(-1), std::nullopt);
}

// For each LMODE, the main and the preview strip are checked separately, since one mode may show
// different controls in each.
TEST(ModeControls, TableOfWhatEachTabShows)
{
    struct Case {
        std::uint32_t mode;
        bool preview;
        ModeControls shown;
    };
    // The main framing control goes with the modes that have logos or a capture
    // area to frame; the preview one stays in every mode.
    const ModeControls use{.framing = true, .logoPositions = true, .logoFade = true, .logoLabels = true};
    // Fields not named in these designated initializers keep their defaults, so each table row
    // lists exactly the controls that should differ from a default ModeControls.
    const ModeControls still{.framing = true, .capture = true, .luma = true, .store = true, .logo1EditsEnabled = false};
    // Only the main strip of mode 2 adds the recording time; its preview row expects plain
    // `still`.
    ModeControls animatedMain = still;
    animatedMain.recordingTime = true;
    const ModeControls frameMain{.picture = true, .store = true};
    const ModeControls framePreview{.framing = true, .luma = true, .picture = true, .store = true};
    // Modes 4 and 5 show only the erase buttons in the main strip, while modes 4, 5 and 6 keep
    // just the framing control in the preview.
    const ModeControls erase{.eraseButtons = true};
    const ModeControls previewOnlyFraming{.framing = true};
    const std::vector<Case> cases{
        {0, false, use},           {0, true, use},
        {1, false, still},         {1, true, still},
        {2, false, animatedMain},  {2, true, still},
        {3, false, frameMain},     {3, true, framePreview},
        {4, false, erase},         {4, true, previewOnlyFraming},
        {5, false, erase},         {5, true, previewOnlyFraming},
        {6, false, ModeControls{}}, {6, true, previewOnlyFraming},
    };
    // The whole ModeControls struct is compared at once, so any flag that differs makes the row
    // fail.
    for (const Case &c : cases)
        EXPECT_EQ(modeControls(c.mode, c.preview), c.shown) << "LMODE " << c.mode << (c.preview ? " preview" : " main");
}

TEST(LogoMenu, PositionsAndLogoNumbersMatch)
{
    // Logo 0 sits at position 0 and logo k at k + 1 for 1 to 8, leaving position 1 for a
    // separator; logo 9 jumps to 11, and 10 has no position.
    EXPECT_EQ(logo_menu::positionOfLogo(0), 0);
    EXPECT_EQ(logo_menu::positionOfLogo(1), 2);
    EXPECT_EQ(logo_menu::positionOfLogo(8), 9);
    EXPECT_EQ(logo_menu::positionOfLogo(9), 11);
    EXPECT_EQ(logo_menu::positionOfLogo(10), std::nullopt);
    for (std::uint32_t logo = 0; logo <= 9; ++logo)
        EXPECT_EQ(logo_menu::logoOfPosition(*logo_menu::positionOfLogo(logo)), logo);
    // These positions belong to no logo: the separator, the gap at 10, entries past 11, and the
    // Normal and Global items.
    for (int p : {1, 10, 12, 15, logo_menu::kNormal, logo_menu::kGlobal})
        EXPECT_EQ(logo_menu::logoOfPosition(p), std::nullopt) << p;
}

// The register depends on the global flag: per-input choices go to LPLOGOn and global ones to
// LGLOGOn. None always writes LPLOGOn 0, Global writes the recorded logo to LGLOGOn, and Normal or
// a blank item writes LGLOGOn 0 and turns global off. Position 4 means logo 3 (position minus
// one), and Animated writes 9.
TEST(LogoSelector, SixChoiceRules)
{
    struct Case {
        const char *what;
        int slot;
        int position;
        bool global;
        std::uint32_t recorded;
        std::vector<LayerWrite> writes;
        bool globalOff;
    };
    const std::vector<Case> cases{
        {"None", 1, logo_menu::kNone, false, 3, {{Reg::LPLOGO1, 0}}, false},
        {"None while global", 2, logo_menu::kNone, true, 3, {{Reg::LPLOGO2, 0}}, false},
        {"Animated, per input", 1, logo_menu::kAnimated, false, 0, {{Reg::LPLOGO1, 9}}, false},
        {"Animated, global", 1, logo_menu::kAnimated, true, 0, {{Reg::LGLOGO1, 9}}, false},
        {"Logo 3, per input", 1, 4, false, 0, {{Reg::LPLOGO1, 3}}, false},
        {"Logo 3, global", 1, 4, true, 0, {{Reg::LGLOGO1, 3}}, false},
        {"Logo 8 for logo 2", 2, 9, false, 0, {{Reg::LPLOGO2, 8}}, false},
        {"Global takes the input's logo", 1, logo_menu::kGlobal, false, 6, {{Reg::LGLOGO1, 6}}, false},
        {"Normal", 2, logo_menu::kNormal, true, 6, {{Reg::LGLOGO2, 0}}, true},
        {"A blank item acts as Normal", 1, logo_menu::kFirstBlank, true, 0, {{Reg::LGLOGO1, 0}}, true},
        {"A separator sends nothing", 1, 1, false, 0, {}, false},
        {"Outside the menu", 1, logo_menu::kCount, false, 0, {}, false},
    };
    for (const Case &c : cases) {
        // `recorded` is the input's current logo; only the Global row uses it in its expected
        // write.
        const SelectorOutcome out = selectorChoice(c.slot, c.position, c.global, c.recorded);
        EXPECT_EQ(out.writes, c.writes) << c.what;
        EXPECT_EQ(out.globalOff, c.globalOff) << c.what;
    }
}

TEST(LogoSelector, OpeningCheckAndEnabling)
{
    // The third member is false only when the flag is false and the count is zero; setting the
    // flag swaps the first two members.
    EXPECT_EQ(selectorOpening(false, 0), (SelectorOpening{false, true, false}));  // no logo: Global impossible
    EXPECT_EQ(selectorOpening(false, 2), (SelectorOpening{false, true, true}));
    EXPECT_EQ(selectorOpening(true, 0), (SelectorOpening{true, false, true}));
}

TEST(EraseButtons, ModeMemoryAndCaption)
{
    struct Case {
        int index;
        std::uint32_t mode, memory;
        bool empty;
        QString name, caption;
    };
    // Index 0 erases all logos (mode 4) and 1 all frames (mode 5). Indices 2 to 10 are logo
    // memories 1 to 9, 10 being the animated logo, and 11 to 14 are frame memories 1 to 4. The
    // name appears in the caption only when the memory is not empty.
    const std::vector<Case> cases{
        {0, 4, 0, true, "x", "Erase all logos"},
        {1, 5, 0, true, "x", "Erase all frames"},
        {2, 4, 1, true, "Logo 1", "Erase logo n°1 (Empty)"},
        {9, 4, 8, false, "Sponsor", "Erase logo n°8 (Sponsor)"},
        {10, 4, 9, true, "Animated Logo", "Erase animated logo (Empty)"},
        {11, 5, 1, false, "Intro", "Erase frame n°1 (Intro)"},
        {14, 5, 4, true, "Frame 4", "Erase frame n°4 (Empty)"},
    };
    for (const Case &c : cases) {
        const EraseButton b = eraseButton(c.index);
        EXPECT_EQ(b.mode, c.mode) << c.index;
        EXPECT_EQ(b.memory, c.memory) << c.index;
        EXPECT_EQ(eraseCaption(c.index, c.empty, c.name), c.caption) << c.index;
    }
}

namespace {
// Logo k's caption sits at index k + 1, so indices 2 to 9 hold logos 1 to 8 and logo 4 reads
// "Empty". Index 1 and index 10 stay default-constructed, and index 11 holds the animated logo's
// caption.
std::vector<QString> logoCaptions()
{
    std::vector<QString> c(12);
    c[0] = "None";
    for (int k = 1; k <= 8; ++k)
        c[std::size_t(k + 1)] = k == 4 ? QString("Empty") : QString("Logo %1").arg(k);
    c[11] = "Empty";
    return c;
}
// Hidden entries are left out and separators become "-", so the lists compare as plain strings.
QStringList visibleTexts(const std::vector<StoreEntry> &entries)
{
    QStringList l;
    for (const StoreEntry &e : entries)
        if (e.visible)
            l << (e.separator ? QString("-") : e.text);
    return l;
}
}  // namespace

TEST(StoreList, StillLogoModeListsNoneAndTheEightLogos)
{
    const std::vector<StoreEntry> entries = storeEntries(1, logoCaptions());
    EXPECT_EQ(visibleTexts(entries),
              QStringList({"None", "-", "Record logo n°1 (Logo 1)", "Record logo n°2 (Logo 2)",
                           "Record logo n°3 (Logo 3)", "Record logo n°4 (Empty)", "Record logo n°5 (Logo 5)",
                           "Record logo n°6 (Logo 6)", "Record logo n°7 (Logo 7)", "Record logo n°8 (Logo 8)"}));
    // Entry 5 is logo 4, following the same k + 1 layout as the captions.
    EXPECT_EQ(entries[5].memory, 4u);
    EXPECT_EQ(entries[0].memory, 0u);
}

TEST(StoreList, AnimatedModeShowsTheAnimatedLogoOnly)
{
    // In mode 2 the eight still logos stay in the list but are hidden; only the last entry, memory
    // 9, is shown after None.
    const std::vector<StoreEntry> entries = storeEntries(2, logoCaptions());
    EXPECT_EQ(visibleTexts(entries), QStringList({"None", "-", "Record animated logo (Empty)"}));
    EXPECT_EQ(entries.back().memory, 9u);
    EXPECT_EQ(entries[2].memory, 0u);  // a hidden still logo stores nothing
}

TEST(StoreList, FrameModeListsTheFrames)
{
    // Frame captions are laid out like logo captions: None, the separator slot, then frames 1 to 4
    // at indices 2 to 5.
    const std::vector<StoreEntry> entries = storeEntries(3, {"None", "", "Empty", "Intro", "Empty", "Empty"});
    EXPECT_EQ(visibleTexts(entries), QStringList({"None", "-", "Record frame n°1 (Empty)", "Record frame n°2 (Intro)",
                                                  "Record frame n°3 (Empty)", "Record frame n°4 (Empty)"}));
    EXPECT_EQ(entries[3].memory, 2u);
    // Modes 0 and 4 have no STORE list at all.
    EXPECT_TRUE(storeEntries(0, logoCaptions()).empty());
    EXPECT_TRUE(storeEntries(4, logoCaptions()).empty());
}

TEST(StoreList, StoringTextDropsEmpty)
{
    // Only the " (Empty)" suffix is removed, and the space before it stays; other captions pass
    // through unchanged.
    EXPECT_EQ(storingText("Record logo n°4 (Empty)"), "Record logo n°4 ");
    EXPECT_EQ(storingText("Record frame n°2 (Intro)"), "Record frame n°2 (Intro)");
    EXPECT_EQ(storingText("None"), "None");
}

TEST(LogoTable, ChannelZeroSetsInputsZeroToEight)
{
    TLogoTable t;
    // reported takes the logo slot, the source and the logo number; a source never reported reads
    // as 0.
    t.reported(1, 5, 3);
    t.reported(2, 11, 7);
    EXPECT_EQ(t.logo(1, 5), 3u);
    EXPECT_EQ(t.logo(2, 11), 7u);
    EXPECT_EQ(t.logo(1, 4), 0u);
    // Source 0 stands for inputs 0 to 8 of that slot only, and it leaves source 11 alone.
    t.reported(1, 0, 6);
    for (std::uint32_t s = 0; s <= 8; ++s)
        EXPECT_EQ(t.logo(1, s), 6u) << s;
    EXPECT_EQ(t.logo(2, 5), 0u);   // logo 2 untouched
    EXPECT_EQ(t.logo(2, 11), 7u);  // frames are not inputs
    // Source 13 is out of range, so the report is dropped and the read still gives 0.
    t.reported(1, 13, 2);          // no such source
    EXPECT_EQ(t.logo(1, 13), 0u);
}

TEST(Entries, TransparencyWholeNumbersZeroToFifteen)
{
    // Surrounding spaces are trimmed, and whole numbers 0 to 15 are accepted. An integer outside
    // that range gives nullopt without setting notANumber, while fractions, letters and the empty
    // text set it.
    const std::vector<std::tuple<QString, std::optional<std::uint32_t>, bool>> cases{
        {"0", 0, false}, {" 15 ", 15, false}, {"7", 7, false}, {"16", std::nullopt, false},
        {"-1", std::nullopt, false}, {"1.5", std::nullopt, true}, {"abc", std::nullopt, true}, {"", std::nullopt, true},
    };
    for (const auto &[text, value, nan] : cases) {
        bool notANumber = false;
        EXPECT_EQ(transparencyEntry(text, notANumber), value) << text.toStdString();
        EXPECT_EQ(notANumber, nan) << text.toStdString();
    }
}

TEST(Entries, LogoFadeInSecondsWithinTheRegisterRange)
{
    // The register holds hundredths of a second, so 50 reads "0.5" and 255 is shown as "2.6".
    EXPECT_EQ(logoFadeText(50), "0.5");
    EXPECT_EQ(logoFadeText(100), "1");
    EXPECT_EQ(logoFadeText(15), "0.15");
    EXPECT_EQ(logoFadeText(255), "2.6");
    // Seconds are multiplied by 100, and a comma is accepted as the decimal mark ("1,1" gives
    // 110). 0.2 is accepted as 20 but 0.15 is rejected, as are 0, negatives, non-numbers and
    // values from 3 up.
    const std::vector<std::pair<QString, std::optional<std::uint32_t>>> cases{
        {"2", 200}, {"0.5", 50}, {"1,1", 110}, {"2.5", 250}, {"0.2", 20},
        {"0", std::nullopt}, {"3", std::nullopt}, {"4", std::nullopt}, {"-1", std::nullopt},
        {"0.15", std::nullopt}, {"x", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(logoFadeEntry(text), value) << text.toStdString();
}
