#pragma once
// The console's settings file "Debug2007.ini": lines of a name, "=" and a value.
//   "0" .. "29"            command button n: its descriptor, ";", its string
//   "Checked0" .. "Checked268"  "True" or "False": the box of description row i
//   "Top", "Left", "SizeW", "SizeH"   the window's place and size
// Names are read whatever their case; unknown or malformed lines are skipped.
// A ";" or "\" in a descriptor is written "\;" or "\\", so that it reads back
// the same (the string after the first unescaped ";" is taken as it is).

#include "console/register_descriptions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::console {

inline constexpr int kCommandButtonCount = 30;

struct CommandButton {
    std::string descriptor;  ///< the caption
    std::string text;        ///< what it sends
    bool operator==(const CommandButton &) const = default;
};

struct ConsoleSettings {
    std::array<CommandButton, kCommandButtonCount> buttons{};
    CheckedRows checked = allChecked();
    std::optional<int> top, left, width, height;

    static CheckedRows allChecked()
    {
        CheckedRows c;
        c.fill(true);
        return c;
    }
    bool operator==(const ConsoleSettings &) const = default;
};

/// The settings the lines give (UTF-8 text, without line ends), starting from the defaults.
ConsoleSettings parseConsoleSettings(const std::vector<std::string> &lines);
/// The lines of the file, in the order above.
std::vector<std::string> consoleSettingsLines(const ConsoleSettings &settings);

/// A button line's value split into descriptor and string.
CommandButton parseButtonValue(std::string_view value);
std::string buttonValue(const CommandButton &button);

}  // namespace varnel::console
