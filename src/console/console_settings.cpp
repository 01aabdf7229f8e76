/*
 * Reads and writes the console's settings as name=value lines. parseConsoleSettings starts from
 * the defaults and lets each recognised line overwrite one field, so a later duplicate wins. A bad
 * check-box line is skipped, while a bad coordinate empties that coordinate. consoleSettingsLines
 * writes the buttons, then the check boxes, then whichever place and size values are present.
 * parseButtonValue and buttonValue escape the descriptor so that it reads back the same.
 */
#include "console/console_settings.h"

#include <charconv>
#include <cctype>

namespace varnel::console {

namespace {

// The comparison ignores ASCII case; the unsigned char cast keeps tolower defined for bytes above
// 127.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

/// A whole decimal number within [lo, hi], or nothing.
std::optional<int> number(std::string_view text, int lo, int hi)
{
    int v = 0;
    const char *end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars must use up the whole text: "12x", " 12" and an empty text all fail, and "-5"
    // passes only when lo allows it.
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi)
        return std::nullopt;
    return v;
}

constexpr std::string_view kChecked = "Checked";
constexpr int kMaxCoordinate = 100000;

}  // namespace

CommandButton parseButtonValue(std::string_view value)
{
    CommandButton b;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash escapes only ';' or '\'; before any other character, or at the end, it is
        // kept as it is, so "a\;b;x" gives descriptor "a;b" and string "x".
        if (c == '\\' && i + 1 < value.size() && (value[i + 1] == ';' || value[i + 1] == '\\')) {
            b.descriptor += value[++i];
        } else if (c == ';') {
            // Everything after the first unescaped ';' is the string, further ';' included; with
            // no ';' at all the string stays empty.
            b.text = std::string(value.substr(i + 1));
            return b;
        } else {
            b.descriptor += c;
        }
    }
    return b;
}

std::string buttonValue(const CommandButton &button)
{
    std::string v;
    for (char c : button.descriptor) {
        if (c == ';' || c == '\\')
            v += '\\';
        v += c;
    }
    return v + ";" + button.text;
}

ConsoleSettings parseConsoleSettings(const std::vector<std::string> &lines)
{
    ConsoleSettings s;
    for (const std::string &line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view name = std::string_view(line).substr(0, eq);
        const std::string_view value = std::string_view(line).substr(eq + 1);
        // Only names that parse as 0..29 are buttons; "30" falls through to the other names and
        // matches none, so the line is skipped.
        if (auto n = number(name, 0, kCommandButtonCount - 1)) {
            s.buttons[std::size_t(*n)] = parseButtonValue(value);
        } else if (name.size() > kChecked.size() && sameName(name.substr(0, kChecked.size()), kChecked)) {
            const auto row = number(name.substr(kChecked.size()), 0, kDescriptionCount - 1);
            if (row && (sameName(value, "True") || sameName(value, "False")))
                s.checked[std::size_t(*row)] = sameName(value, "True");
        } else if (sameName(name, "Top")) {
            s.top = number(value, -kMaxCoordinate, kMaxCoordinate);
        } else if (sameName(name, "Left")) {
            s.left = number(value, -kMaxCoordinate, kMaxCoordinate);
        } else if (sameName(name, "SizeW")) {
            s.width = number(value, 1, kMaxCoordinate);
        } else if (sameName(name, "SizeH")) {
            s.height = number(value, 1, kMaxCoordinate);
        }
    }
    return s;
}

std::vector<std::string> consoleSettingsLines(const ConsoleSettings &s)
{
    std::vector<std::string> lines;
    for (int n = 0; n < kCommandButtonCount; ++n)
        lines.push_back(std::to_string(n) + "=" + buttonValue(s.buttons[std::size_t(n)]));
    for (int i = 0; i < kDescriptionCount; ++i)
        lines.push_back(std::string(kChecked) + std::to_string(i) + "=" + (s.checked[std::size_t(i)] ? "True" : "False"));
    // Absent coordinates are left out of the file, so reading it back leaves them empty.
    auto place = [&lines](const char *name, const std::optional<int> &v) {
        if (v)
            lines.push_back(std::string(name) + "=" + std::to_string(*v));
    };
    place("Top", s.top);
    place("Left", s.left);
    place("SizeW", s.width);
    place("SizeH", s.height);
    return lines;
}

}  // namespace varnel::console
