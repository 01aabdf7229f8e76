#pragma once
// OperatorActions: what an operator can do in a live show, written to the device
// exactly as the main window's buttons write it. Every surface (the main window's
// buttons and bars, a remote surface to come) calls these and never composes a
// register write of its own.
//
// What belongs to a surface and not to the device is passed in: which switch
// buttons are held down, which way the T-bar is read, whether the model has a
// preview output. The device's state is read from the driver's last reports.

#include "control/effect_slots.h"
#include "device/driver/vrk_610_d.h"

#include <cstdint>
#include <optional>

namespace varnel::control {

inline constexpr int kSourceCount = 12;  ///< inputs 1..8, frames 1..4
inline constexpr std::uint32_t kTbarTop = 255;
/// The frame fade duration the device takes, in tenths of a second.
inline constexpr int kFrameFadeMin = 5;
inline constexpr int kFrameFadeMax = 50;

/// The switch buttons a surface holds down while a window effect is on air.
struct SwitchButtons {
    bool main = false;
    bool preview = false;
};

/// What one T-bar position sends: p (or 255 - p when the bar is read
/// downwards), unless the device's TBARPO already holds it.
std::optional<std::uint32_t> tbarSend(int position, bool downwards, std::uint32_t deviceTbarpo);

class OperatorActions {
public:
    OperatorActions(TVRK_610_d &driver, TEffectSlots &effectSlots) : m_driver(driver), m_slots(effectSlots) {}

    // --- sources, black, freeze ---------------------------------------------------------
    /// A title or PiP effect is on air (TAKE 1): sources then go to the switch buttons.
    bool windowEffectOnAir() const;
    /// Source 1..12 requested for preview (ICHNP) / for main (ICHNM).
    void selectForPreview(int source);
    void selectForMain(int source);
    /// A source button pressed: for preview; while a window effect is on air, for
    /// the outputs whose switch button is down, and also for preview on a model
    /// without a preview output or with autotake on, unless switch main is down.
    /// Returns whether a switch button took it (its release time starts again).
    bool pressSource(int source, SwitchButtons down, bool previewOutput);
    /// Black on main on or off (OBLACKM toggles).
    void toggleBlack();
    /// Main freeze toggles; a model without a preview output freezes both.
    void toggleFreezeMain(bool previewOutput);
    void toggleFreezePreview();

    // --- TAKE and the T-bar ---------------------------------------------------------------
    /// TAKE := 1 - TAKE.
    void take();
    /// The T-bar moved to `position` (0..255), read downwards or upwards.
    void moveTbar(int position, bool downwards);
    /// An effect ended (EFFON reported not 1): a bar left at the top starts the
    /// next travel from 0.
    void tbarEffectEnded();
    void setAutotake(bool on);

    // --- transition -----------------------------------------------------------------------
    /// The switch effect (EFFSW 0..8).
    void setTransition(std::uint32_t switchEffect);
    /// The frame fade duration in tenths (5..50). A value outside is refused:
    /// the device's own value is sent back (so its answer restores a surface's
    /// entry) once it has reported one. Returns whether `tenths` was sent.
    bool setFrameFadeDuration(int tenths);
    /// The fade colour, sent blue, green, red.
    void setFadeColour(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

    // --- effect keys ----------------------------------------------------------------------
    /// Key 1..12 selected: its slot becomes the one edited and its device memory
    /// is sent (EFFINDEX: the key below 7, else 7).
    void selectEffectKey(int key);
    /// User key 7..12 recalled while no effect runs: its type and its seventeen
    /// registers are loaded into memory 7. Returns whether it was loaded.
    bool recallUserKey(int key);
    /// A key pressed, as the effect keys press it: selected, then recalled.
    void pressEffectKey(int key);

    // --- logo layers and the input menus -------------------------------------------------
    /// The logo display of input 1..8 on or off: PCHAN first, then LDISPLAY.
    void setInputLogo(int input, bool on);
    /// Logo layer 1 or 2 of input 0..8 shows `logo` (0 none, 1..8, 9 animated):
    /// PCHAN first, then the input's own logo (LPLOGO1/2) or, with `everyInput`,
    /// the logo the layer shows on every input (LGLOGO1/2; 0 ends that).
    void setLayerLogo(int input, int layer, std::uint32_t logo, bool everyInput);
    /// The source shown when the input signal is lost (0 black, 1..12).
    void setSyncLossSource(int source);
    /// "No input signal autolock" on (EIPSIGP 0) or off (1).
    void setAutolock(bool on);

private:
    TVRK_610_d &m_driver;
    TEffectSlots &m_slots;
};

}  // namespace varnel::control
