#pragma once
// The order in which the subscribers of one driver notification hear it. A report
// reaches the ranks from first to last; within a rank, subscribers hear it in the
// order they subscribed. This is the one place that says who goes first. The
// ranks name what a report is about, never who listens.

#include <cstdint>

namespace varnel {

enum class NotifyRank : std::int8_t {
    /// State derived from the reports (the per-channel cache, the show state)
    /// is brought up to date before anyone reads it.
    Mirror,
    /// The link and the device's identity: connected or not, the model, the
    /// end of the full query.
    Link,
    /// Source selection. On EFFON the sources lock (or unlock) before the
    /// transition steps and the effects react to the same report.
    Sources,
    /// The transition: TAKE and the T-bar.
    Transition,
    /// Effect memories and the effect on air.
    Effects,
    /// The logo mode. On LMODE what depends on the mode is shown before the
    /// logo positions are fed.
    LogoMode,
    /// The logo positions of the double-logo framing.
    LogoFraming,
    /// Everything else that shows a register.
    Window,
    /// Those who watch the traffic itself see each line after it was shown.
    Observer,
};

}  // namespace varnel
