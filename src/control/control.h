#pragma once
// Control: the operator actions and the show state of one device, built once by
// the shell and handed to every room (and to any other surface) with the context.

#include "control/operator_actions.h"
#include "control/show_feed.h"

namespace varnel::control {

struct Control {
    Control(TVRK_610_d &driver, NotificationHub &hub) : actions(driver), show(driver, hub) {}

    OperatorActions actions;
    ShowFeed show;
};

}  // namespace varnel::control
