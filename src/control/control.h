#pragma once
// Control: the operator actions, the effect slots they recall and the show state
// of one device, built once by the shell and handed to every room (and to any
// other surface) with the context.

#include "control/operator_actions.h"
#include "control/show_feed.h"

namespace varnel::control {

struct Control {
    Control(TVRK_610_d &driver, NotificationHub &hub)
        : effectSlots(driver), slotFeed(effectSlots.follow(hub)), actions(driver, effectSlots), show(driver, hub)
    {
    }

    /// The effect presets of the twelve keys; they store the reports before any window reads them.
    TEffectSlots effectSlots;
    std::vector<NotificationHub::Subscription> slotFeed;
    OperatorActions actions;
    ShowFeed show;
};

}  // namespace varnel::control
