#pragma once
// The order in which the subscribers of one driver notification hear it. A report
// reaches the ranks from first to last; within a rank, subscribers hear it in the
// order they subscribed. This is the one place that says who goes first.

#include <cstdint>

namespace varnel {

enum class NotifyRank : std::int8_t {
    /// State derived from the reports (the per-channel cache) is brought up to
    /// date before any window reads it.
    Mirror,
    /// The main window's own displays: connection panel, please-wait panel,
    /// end of the full query.
    Shell,
    /// Source buttons. On EFFON they lock (or unlock) before the T-bar steps
    /// and the effect keys react to the same report.
    InputSelection,
    /// TAKE and the T-bar.
    TBar,
    /// Effect keys and effect slots.
    EffectKeys,
    /// The "Logo && Frame" page. On LMODE it shows its tab before the
    /// double-logo framing controls are fed.
    LogoPage,
    /// The two double-logo framing controls.
    DoubleLogoFeed,
    /// Every other window, page and bound control.
    Window,
    /// The service console sees each line after the windows have shown it.
    Console,
};

}  // namespace varnel
