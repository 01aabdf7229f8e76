#pragma once
// What an OSC message asks of the switcher, run through the same remote
// commands as the HTTP API (so through the operator actions):
//   /varnel/main i, /varnel/preview i     input i on main or on preview
//   /varnel/take, /varnel/black           as the buttons
//   /varnel/tbar f                        the T-bar at f, 0.0 (top) to 1.0
//   /varnel/key i                         effect key i pressed
//   /varnel/freeze/main i, /varnel/freeze/preview i   freeze off (0) or on (1)
//   /varnel/transition i, /varnel/autotake i
//   /varnel/subscribe                     feedback to the sender from now on
// Anything else, a wrong argument type or a value out of range is dropped.

#include "control/control.h"
#include "remote/osc/osc_codec.h"

#include <string>

namespace varnel::remote {

struct OscOutcome {
    enum Kind { Done, Subscribe, Dropped } kind;
    std::string why;  ///< for a dropped message
};

OscOutcome runOscMessage(control::Control &control, const OscMessage &message);

}  // namespace varnel::remote
