#pragma once
// The rules of the logo and frame layers, without widgets: which controls each
// layer mode shows on the two tabs, the logo menu and what a choice in a per-input
// logo selector sends, the erase buttons, and the entries of the STORE lists.

#include "device/registers/register_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::logos {

/// LMODE values.
namespace layer_mode {
inline constexpr std::uint32_t kUse = 0;
inline constexpr std::uint32_t kRecordLogo = 1;
inline constexpr std::uint32_t kRecordAnimated = 2;
inline constexpr std::uint32_t kRecordFrame = 3;
inline constexpr std::uint32_t kEraseLogo = 4;
inline constexpr std::uint32_t kEraseFrame = 5;
inline bool isErase(std::uint32_t mode) { return mode == kEraseLogo || mode == kEraseFrame; }
inline bool isRecord(std::uint32_t mode) { return mode >= kRecordLogo && mode <= kRecordFrame; }
}  // namespace layer_mode

/// The tabs of the main "Mode:" strip; the preview strip has the first only.
inline constexpr std::array<const char *, 6> kModeTabs{"Normal(Use)",  "Record logo", "Record animated logo",
                                                       "Record frame", "Erase",       "Transfer"};
inline constexpr int kEraseTab = 4;
inline constexpr int kTransferTab = 5;

/// The main strip's tab that shows layer mode `mode`: both erase modes share the
/// "Erase" tab; nothing for a value without a tab.
std::optional<int> tabOfMode(std::uint32_t mode);
/// The LMODE a chosen main tab asks for; nothing for "Transfer" (it opens the loader).
std::optional<std::uint32_t> modeOfTab(int tab);

/// The controls a tab shows in a layer mode.
struct ModeControls {
    /// The double-logo framing control: on main only while it has logos or a
    /// capture area to frame (modes 0, 1, 2); on preview in every mode.
    bool framing = false;
    bool logoPositions = false;  ///< logo 1 and logo 2 positions and transparency
    bool logoFade = false;
    bool logoLabels = false;     ///< the labels naming the logos of the tab's input
    bool capture = false;        ///< capture position and size
    bool luma = false;           ///< luma key level, type and background colour
    bool picture = false;        ///< picture position and size
    bool store = false;
    bool recordingTime = false;
    bool eraseButtons = false;
    bool logo1EditsEnabled = true;  ///< the logo 1 position edits
    bool operator==(const ModeControls &) const = default;
};
ModeControls modeControls(std::uint32_t mode, bool preview);

/// The logo menu: positions of its items.
namespace logo_menu {
inline constexpr int kNone = 0;
inline constexpr int kFirstLogo = 2;  ///< logo k (1..8) at k + 1
inline constexpr int kAnimated = 11;
inline constexpr int kFirstBlank = 12;  ///< four blank, disabled items
inline constexpr int kNormal = 16;
inline constexpr int kGlobal = 17;
inline constexpr int kCount = 18;
inline bool isSeparator(int position) { return position == 1 || position == 10; }
/// The position showing logo number `logo` (0 none, 1..8, 9 animated); nothing for others.
std::optional<int> positionOfLogo(std::uint32_t logo);
/// The logo number of a position (0 "None", 1..8, 9 "Animated Logo"); nothing for the others.
std::optional<std::uint32_t> logoOfPosition(int position);
}  // namespace logo_menu

/// The frame menu: "None", a separator, frames 1..4 at 2..5.
namespace frame_menu {
inline constexpr int kFirstFrame = 2;
inline constexpr int kCount = 6;
}  // namespace frame_menu

/// One register write.
struct LayerWrite {
    Reg reg;
    std::uint32_t value;
    bool operator==(const LayerWrite &) const = default;
};

/// What choosing logo menu item `position` in an input's selector of logo `slot`
/// (1 or 2) sends after PCHAN, with the global flag `global` and `recorded`, the
/// logo number recorded for the input; `globalOff` tells that the flag goes off.
struct SelectorOutcome {
    std::vector<LayerWrite> writes;
    bool globalOff = false;
};
SelectorOutcome selectorChoice(int slot, int position, bool global, std::uint32_t recorded);

/// How the selector's menu opens: which of "Normal" and "Global" is checked and
/// whether "None" and "Global" can be chosen.
struct SelectorOpening {
    bool globalChecked = false;
    bool noneEnabled = true;
    bool globalEnabled = false;
    bool operator==(const SelectorOpening &) const = default;
};
SelectorOpening selectorOpening(bool global, std::uint32_t recorded);

/// The erase buttons: "Erase all logos", "Erase all frames", logos 1..8, the
/// animated logo, frames 1..4.
struct EraseButton {
    std::uint32_t mode;
    std::uint32_t memory;  ///< 0: all
    bool frame() const { return mode == layer_mode::kEraseFrame; }
};
inline constexpr int kEraseButtons = 15;
EraseButton eraseButton(int index);
/// The caption of erase button `index`; `empty` and `name` describe its memory.
QString eraseCaption(int index, bool empty, const QString &name);

/// One entry of a STORE list.
struct StoreEntry {
    QString text;
    bool separator = false;
    bool visible = true;
    std::uint32_t memory = 0;  ///< LCURRENT when chosen
};
/// The STORE list of a record mode, from the captions of the logo menu items
/// "None" through "Animated Logo" (modes 1 and 2) or of the frame menu (mode 3).
std::vector<StoreEntry> storeEntries(std::uint32_t mode, const std::vector<QString> &menuCaptions);
/// The storing text of a chosen entry: "(Empty)" removed.
QString storingText(const QString &entry);

/// The logo 1 and logo 2 numbers last reported for each source 0..12. The device
/// answers LPLOGO1/LPLOGO2 for the input PCHAN selects; PCHAN 0 addresses the
/// inputs 0..8 at once.
class TLogoTable {
public:
    static constexpr int kSources = 13;
    void reported(int slot, std::uint32_t pchan, std::uint32_t logo);
    /// Logo number of `slot` (1 or 2) for `source`; 0 for a source outside 0..12.
    std::uint32_t logo(int slot, std::uint32_t source) const;

private:
    std::array<std::array<std::uint32_t, kSources>, 2> m_logos{};
};

/// The transparency edit: a whole number 0..15; nothing when refused, and
/// `notANumber` when the text is no whole number.
std::optional<std::uint32_t> transparencyEntry(const QString &text, bool &notANumber);
/// The logo fade edit: LLOGODUR (hundredths of a second) in seconds, up to two
/// significant digits (50: "0.5", 100: "1").
QString logoFadeText(std::uint32_t hundredths);
/// A logo fade typed in seconds (at most one decimal) as LLOGODUR; nothing
/// outside the register's range 15..255 (so 0 s and 3 s are refused).
std::optional<std::uint32_t> logoFadeEntry(const QString &text);

/// "Empty" or the memory's name, as the menus and buttons show it.
QString memoryState(bool empty, const QString &name);

/// Bit k-1 of `bits`: memory k (1-based) is empty.
inline bool emptyBit(std::uint32_t bits, int memory) { return memory >= 1 && ((bits >> (memory - 1)) & 1u) != 0; }

}  // namespace varnel::logos
