#pragma once
// The duties of the main window's 500 ms timer, in the order they run. Every tick
// runs the half-second steps; every second tick (the one-second phase) then runs
// the one-second steps. Rooms register what they do at a step; the schedule
// calls them step by step, and within a step in the order the rooms registered.
// Plain C++: tests tick it directly.

#include <cstdint>
#include <functional>
#include <vector>

namespace varnel::app {

enum class TimerStep : std::uint8_t {
    // Every tick.
    InputHighlight,    ///< source button highlight and the preview button's blinking
    ReferenceWarning,  ///< the reference warning label while the wanted reference is not in force
    BlackBlink,        ///< the "Black" button while the output is black
    EffectKeyGlyphs,   ///< effect key glyphs
    DumpWatch,         ///< a full dump that stopped sending
    // The one-second phase.
    NotConnected,      ///< connection panel alternation and the About picture cycle
    TakeBlink,         ///< TAKE and the T-bar track while an effect runs
    SwitchBlink,       ///< pressed switch buttons while a window effect is on air
    UpdateNotice,      ///< the update notice countdown
    FreezeBlink,       ///< frozen freeze buttons
    StoringGauge,      ///< the storing progress gauge
    BalloonHide,       ///< a message balloon lasts until the next phase
    AlertPanel,        ///< out-of-range alternation of the alert panel
    QueryDoneMatch,    ///< after a full query: the effect key matching the device
    ConfigurationLoadWatch,  ///< a configuration load the device no longer answers
};
inline constexpr TimerStep kFirstOneSecondStep = TimerStep::NotConnected;

/// What a step may need to know about the tick it runs in.
struct TickPhase {
    bool oneSecond = false;  ///< this tick is the one-second phase
    bool blink = false;      ///< flips at every one-second phase, shared by all blinking
};

class TimerSchedule {
public:
    static constexpr int kIntervalMs = 500;
    using Duty = std::function<void(const TickPhase &)>;

    /// `owner` tags the duty so that it can be withdrawn with remove(owner).
    void add(TimerStep step, Duty duty, const void *owner = nullptr);
    void remove(const void *owner);
    /// One 500 ms tick.
    void tick();
    /// The steps run by the last tick, in order (for tests and diagnostics).
    const std::vector<TimerStep> &lastSteps() const { return m_lastSteps; }
    bool blink() const { return m_blink; }

private:
    struct Entry {
        TimerStep step;
        Duty duty;
        const void *owner;
    };
    std::vector<Entry> m_entries;  // sorted by step, registration order kept within a step
    int m_phase = 0;
    bool m_blink = false;
    std::vector<TimerStep> m_lastSteps;
};

}  // namespace varnel::app
