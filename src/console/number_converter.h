#pragma once
// The console's number converter ("Calculatrice"): one value shown in decimal,
// binary and hexadecimal. Editing a row, or a keypad key that appends to it,
// recomputes the other two; a row that holds no number (or one above
// 4294967295) gives "0" in the others.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::console {

class TNumberConverter {
public:
    enum Row { Dec = 0, Bin = 1, Hex = 2 };
    /// The keypad: the digits 0..9 and A..F are their own character.
    enum class Key : char {
        D0 = '0', D1 = '1', D2 = '2', D3 = '3', D4 = '4', D5 = '5', D6 = '6', D7 = '7', D8 = '8', D9 = '9',
        A = 'A', B = 'B', C = 'C', D = 'D', E = 'E', F = 'F',
        Clear = 'c',
        Backspace = 'b',
    };
    static constexpr std::array<Key, 18> kKeys{Key::D1, Key::D2, Key::D3, Key::D4, Key::D5, Key::D6,
                                               Key::D7, Key::D8, Key::D9, Key::D0, Key::Clear, Key::Backspace,
                                               Key::A, Key::B, Key::C, Key::D, Key::E, Key::F};

    TNumberConverter() { setValue(0); }

    /// Shows `value` in all three rows.
    void setValue(std::uint32_t value);
    /// The operator typed `text` into `row`: it is tidied (a leading 0 dropped,
    /// in binary any character but 0 and 1 made 0) and the other rows follow.
    void edit(Row row, std::string_view text);
    /// A keypad key on `row`; an inactive key does nothing.
    void press(Row row, Key key);
    /// Keys A..F are inactive on the decimal row, 2..9 and A..F on the binary row.
    static bool keyActive(Row row, Key key);

    const std::string &text(Row row) const { return m_text[row]; }
    /// The number `row` holds; nothing when it holds none.
    std::optional<std::uint32_t> value(Row row) const { return parse(row, m_text[row]); }

    /// `text` read as a number of `row`'s base; nothing when it is not one or is
    /// above 4294967295.
    static std::optional<std::uint32_t> parse(Row row, std::string_view text);

private:
    std::array<std::string, 3> m_text;
};

}  // namespace varnel::console
