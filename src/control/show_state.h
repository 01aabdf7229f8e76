#pragma once
// ShowState: what a surface shows of the show, as the device last reported it
// (and the operator's names for the sources). Plain values, compared whole so a
// change is told once.

#include <QString>

#include <array>
#include <cstdint>

namespace varnel::control {

struct ShowState {
    static constexpr int kSources = 12;  ///< inputs 1..8, frames 1..4

    bool linkConnected = false;
    /// Catalogue index of the model last recognised (0: none yet); kept when the
    /// device goes away, as the main window keeps it.
    int model = 0;
    /// A catalogue model answers now (DEV recognised, and not 0).
    bool deviceKnown = false;
    /// The operator's names of sources 1..12 ([0] is source 1).
    std::array<QString, kSources> sourceNames;
    std::uint32_t mainSource = 0;       ///< ICHM
    std::uint32_t previewSource = 0;    ///< ICHP
    std::uint32_t requestedMain = 0;    ///< ICHNM
    std::uint32_t requestedPreview = 0; ///< ICHNP
    bool freezeMain = false;            ///< IFRZM
    bool freezePreview = false;         ///< IFRZP
    bool black = false;                 ///< OBLACKM
    std::uint32_t effectType = 0;       ///< EFFECT: 0 cut, 1 fade, 2 title, 3 PiP
    /// The device memory whose effect TAKE runs (EFFBTN): 1..6 the device keys,
    /// 7 the memory the user keys 7..12 are loaded into.
    std::uint32_t effectKey = 0;
    bool effectOnAir = false;           ///< TAKE is 1
    bool transitionRunning = false;     ///< EFFON is 1
    std::uint32_t tbarPosition = 0;     ///< TBARPO
    std::uint32_t transitionType = 0;   ///< EFFSW: the switch effect

    bool operator==(const ShowState &) const = default;
};

}  // namespace varnel::control
