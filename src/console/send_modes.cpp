/*
 * Maps the two option flags to a send mode and decides, key by key, what text goes to the device.
 * typedWrites() replays a whole text through mode Direct.
 */
#include "console/send_modes.h"

namespace varnel::console {

SendMode sendModeOf(bool direct, bool transmitCr)
{
    if (direct)
        return transmitCr ? SendMode::DirectWithCr : SendMode::Direct;
    return transmitCr ? SendMode::OnEnterWithCr : SendMode::OnEnter;
}

std::optional<std::string> keyWrite(SendMode mode, char key, std::string_view caretLine)
{
    switch (mode) {
    case SendMode::DirectWithCr: return std::string(1, key);
    case SendMode::Direct:
        if (key == kEnter)
            return std::nullopt;
        return std::string(1, key);
    case SendMode::OnEnterWithCr:
    case SendMode::OnEnter:
        // A caret line holding only one backspace byte sends nothing, like an empty line.
        if (key != kEnter || caretLine.empty() || caretLine == "\b")
            return std::nullopt;
        return mode == SendMode::OnEnterWithCr ? std::string(caretLine) + kEnter : std::string(caretLine);
    }
    return std::nullopt;
}

std::vector<std::string> typedWrites(std::string_view text)
{
    std::vector<std::string> writes;
    writes.reserve(text.size());
    for (char c : text)
        if (auto w = keyWrite(SendMode::Direct, c, {}))
            writes.push_back(std::move(*w));
    return writes;
}

}  // namespace varnel::console
