/*
 * Defines the live-show keyboard shortcuts as a constant table built at compile time and answers
 * two questions about it: which row a key press matches, and how to describe the rows to the
 * operator. Lookup normalises the key, then searches linearly on key code and shift. The
 * description path merges neighbouring rows of one action into a single line, either listing their
 * keys or giving a number range. Grouping therefore depends on table order: a range's rows must be
 * adjacent, with numbers rising by one.
 */
#include "control/show_key_table.h"

namespace varnel::control {

namespace {

constexpr const char *kEllipsis = " \u2026 ";

// Relies on Qt's digit key codes being consecutive, so digit 3 yields Qt::Key_3.
constexpr Qt::Key digitKey(int digit) { return Qt::Key(Qt::Key_0 + digit); }

constexpr std::array<ShowKey, kShowKeyCount> buildTable()
{
    std::array<ShowKey, kShowKeyCount> table{};
    std::size_t n = 0;
    for (int input = 1; input <= kKeyedInputs; ++input)
        table[n++] = {digitKey(input), false, ShowAction::PreviewSource, input};
    for (int input = 1; input <= kKeyedInputs; ++input)
        table[n++] = {digitKey(input), true, ShowAction::MainSource, input};
    table[n++] = {Qt::Key_Space, false, ShowAction::Take, 0};
    table[n++] = {Qt::Key_Return, false, ShowAction::Take, 0};
    table[n++] = {Qt::Key_B, false, ShowAction::Black, 0};
    table[n++] = {Qt::Key_F, false, ShowAction::FreezeMain, 0};
    // F and Shift+F are separate rows; findShowKey matches on the shift flag as well as the key.
    table[n++] = {Qt::Key_F, true, ShowAction::FreezePreview, 0};
    for (int k = 1; k <= kKeyedEffectKeys; ++k)
        table[n++] = {Qt::Key(Qt::Key_F1 + k - 1), false, ShowAction::EffectKey, k};
    return table;
}

constexpr std::array<ShowKey, kShowKeyCount> kTable = buildTable();

/// What `action` does to the input or effect key (or keys) named `n`.
std::string actionText(ShowAction action, const std::string &n)
{
    switch (action) {
    case ShowAction::PreviewSource:
        return "Input " + n + " on preview";
    case ShowAction::MainSource:
        return "Input " + n + " on main";
    case ShowAction::Take:
        return "TAKE";
    case ShowAction::Black:
        return "Black on or off";
    case ShowAction::FreezeMain:
        return "Freeze main on or off";
    case ShowAction::FreezePreview:
        return "Freeze preview on or off";
    case ShowAction::EffectKey:
        return "Effect key " + n;
    }
    // Reached only for a value outside the listed actions.
    return {};
}

}  // namespace

const std::array<ShowKey, kShowKeyCount> &showKeys()
{
    return kTable;
}

const ShowKey *findShowKey(int key, bool shift, int topRowDigit)
{
    // A top-row digit 1..9 replaces whatever key code was passed; Enter is folded into Return so
    // that both find the Take row.
    if (topRowDigit >= 1 && topRowDigit <= 9)
        key = digitKey(topRowDigit);
    else if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    for (const ShowKey &row : kTable)
        if (row.key == key && row.shift == shift)
            return &row;
    return nullptr;
}

std::string keyLabel(const ShowKey &key)
{
    std::string name;
    // A key outside the named ranges gets an empty name, leaving only "Shift+" or nothing.
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9)
        name = char('0' + (key.key - Qt::Key_0));
    else if (key.key >= Qt::Key_A && key.key <= Qt::Key_Z)
        name = char('A' + (key.key - Qt::Key_A));
    else if (key.key >= Qt::Key_F1 && key.key <= Qt::Key_F12)
        name.append("F").append(std::to_string(key.key - Qt::Key_F1 + 1));
    else if (key.key == Qt::Key_Space)
        name = "Space";
    else if (key.key == Qt::Key_Return)
        name = "Return";
    return key.shift ? std::string("Shift+").append(name) : name;
}

std::string actionText(const ShowKey &key)
{
    return actionText(key.action, std::to_string(key.number));
}

std::vector<ShowKeyLine> showKeyLines()
{
    std::vector<ShowKeyLine> lines;
    for (std::size_t first = 0; first < kTable.size();) {
        const ShowKey &head = kTable[first];
        // Unnumbered rows join while the action repeats; numbered rows join only while each number
        // is one more than the row before, e.g. preview inputs 1, 2, 3.
        auto follows = [&head](const ShowKey &previous, const ShowKey &next) {
            return next.action == head.action &&
                   (head.number == 0 ? next.number == 0 : next.number == previous.number + 1);
        };
        std::size_t last = first;
        while (last + 1 < kTable.size() && follows(kTable[last], kTable[last + 1]))
            ++last;
        const ShowKey &tail = kTable[last];
        if (first == last) {
            lines.push_back({keyLabel(head), actionText(head)});
        } else if (head.number == 0) {
            std::string keys = keyLabel(head);
            for (std::size_t k = first + 1; k <= last; ++k)
                keys += ", " + keyLabel(kTable[k]);
            lines.push_back({keys, actionText(head)});
        } else {
            // Example: preview rows for inputs 1 to 3 give keys "1 … 3" and text "Input 1 … 3 on
            // preview".
            const std::string range = std::to_string(head.number) + kEllipsis + std::to_string(tail.number);
            lines.push_back({keyLabel(head) + kEllipsis + keyLabel(tail), actionText(head.action, range)});
        }
        first = last + 1;
    }
    return lines;
}

}  // namespace varnel::control
