#pragma once
// The show keys: the keyboard's share of the operator actions in the main window,
// as one table. The key handling, the controls' hints and the "Keyboard
// shortcuts" window all read this table, so a key is added or changed here only.
//
// Keys are Qt key codes; only a key alone or with Shift is a show key. Which
// digit a shifted top-row key stands for depends on the keyboard layout ('!' is
// Shift+1 in one, Shift+8 in another); the caller passes the physical key's digit
// when its platform knows it.

#include <Qt>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace varnel::control {

/// What a show key does: the same as a click on the matching control.
enum class ShowAction {
    PreviewSource,  ///< the source button `number` clicked (the input goes to preview)
    MainSource,     ///< input `number` requested for main
    Take,           ///< the TAKE button
    Black,          ///< the "Black" button
    FreezeMain,     ///< the main freeze button
    FreezePreview,  ///< the preview freeze button
    EffectKey,      ///< effect key `number` left-clicked
};

struct ShowKey {
    Qt::Key key;
    bool shift;
    ShowAction action;
    int number;  ///< the input 1..8 or the effect key 1..12; 0 for the others
};

inline constexpr int kKeyedInputs = 8;
inline constexpr int kKeyedEffectKeys = 12;
inline constexpr std::size_t kShowKeyCount = 2 * kKeyedInputs + 2 + 1 + 2 + kKeyedEffectKeys;

/// Every show key, in the order the shortcuts window lists them.
const std::array<ShowKey, kShowKeyCount> &showKeys();

/// The show key of a press of `key` (Shift held or not); nullptr when it is
/// none. `topRowDigit` is the digit 1..9 of the physical top-row key pressed
/// (0: unknown or another key): it wins over the layout's character, so that
/// Shift+1 is Shift+1 whatever symbol the layout puts there. Keypad digits
/// count as digits and keypad Enter as Return.
const ShowKey *findShowKey(int key, bool shift, int topRowDigit = 0);

/// The key as an operator reads it: "3", "Shift+3", "Space", "Return", "B", "F1".
std::string keyLabel(const ShowKey &key);
/// What the key does: "Input 3 on preview", "TAKE", "Effect key 5", ...
std::string actionText(const ShowKey &key);

/// One line of the table as an operator reads it.
struct ShowKeyLine {
    std::string keys;    ///< "1 … 8", "Space, Return", "B"
    std::string action;  ///< "Input 1 … 8 on preview", "TAKE", "Black on or off"
};
/// The table in lines: the keys of one action on consecutive numbers share a
/// line, and so do the keys of one action without a number.
std::vector<ShowKeyLine> showKeyLines();

}  // namespace varnel::control
