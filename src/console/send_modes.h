#pragma once
// The send box's four modes and what a key typed there sends. The two
// "Options..." choices give the mode: sending each key at once ("Envoi Direct")
// or the caret line on Enter ("Envoi sur Carriage Return"), with or without the
// carriage return ("Transmission du Carriage Return").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::console {

enum class SendMode : std::uint8_t {
    DirectWithCr = 0,   ///< every key at once, Enter as CR
    Direct = 1,         ///< every key at once except Enter
    OnEnterWithCr = 2,  ///< on Enter the caret line, then CR
    OnEnter = 3,        ///< on Enter the caret line alone
};

inline constexpr char kEnter = '\r';

SendMode sendModeOf(bool direct, bool transmitCr);
inline bool isDirect(SendMode mode) { return mode == SendMode::DirectWithCr || mode == SendMode::Direct; }

/// What one key (a Windows-1252 byte, Enter as CR) typed in the send box writes
/// in `mode`, `caretLine` being the line holding the caret: nothing, the key
/// alone, or on Enter the caret line (not when it is empty or one backspace).
std::optional<std::string> keyWrite(SendMode mode, char key, std::string_view caretLine);

/// Typing a text (command buttons, description rows, the player's direct send)
/// goes through the keys in mode 1: one write per character, CR left out.
std::vector<std::string> typedWrites(std::string_view text);

}  // namespace varnel::console
