#pragma once
// Switcher: a fake device that answers as a catalogue model, with the control
// layer over it, as the remote surfaces find it.

#include "control/control.h"
#include "core/model/model_catalogue.h"
#include "support/device_text.h"
#include "support/fake_device.h"

#include <string_view>

namespace varnel::test {

/// The DEV value of the catalogue model coded `code` (0: no such model).
inline std::uint32_t devOf(std::string_view code)
{
    for (int m = 1; m < app::kModelCount; ++m)
        if (app::modelEntry(m).code == code)
            return app::modelEntry(m).dev;
    return 0;
}

struct Switcher {
    explicit Switcher(std::string_view model = "VRK610")
    {
        device.receive(report(Reg::DEV, devOf(model)));
        device.clearSent();
    }
    FakeDevice device;
    control::Control control{device.driver, device.hub};
};

}  // namespace varnel::test
