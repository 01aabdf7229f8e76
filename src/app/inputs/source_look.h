#pragma once
// The look rules of the source buttons: which one is pressed, bold and in which
// colour (red: on main, green: on preview, blue: requested for preview), from
// ICHM, ICHP, ICHNP and the blink phase.

#include <cstdint>

namespace varnel::app {

/// The source buttons: inputs 1..8, frames 1..4.
inline constexpr int kSources = 12;

/// How one source button looks.
struct SourceLook {
    bool pressed = false;
    bool bold = false;
    enum Colour { WindowText, Red, Green, Blue } colour = WindowText;
    bool glyphSelected = false;  ///< inputs 1..8 only
    bool operator==(const SourceLook &) const = default;
};

/// The registers and model facts the highlight depends on.
struct HighlightState {
    std::uint32_t ichm = 0;
    std::uint32_t ichp = 0;
    std::uint32_t ichnp = 0;
    bool previewOutput = true;
    bool effectRunning = false;
    bool phase = false;  ///< flips on every 500 ms tick
};

/// The look of source button `source` (1..12) in state `s`.
SourceLook sourceLook(int source, const HighlightState &s);

}  // namespace varnel::app
