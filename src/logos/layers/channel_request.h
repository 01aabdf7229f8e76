#pragma once
// TChannelRequest: the logo position controls act on the input now on their
// output, which the device addresses through PCHAN. Before a write the channel is
// sent once when the device addresses another input; no second request goes out
// until the device reports PCHAN (or the link is lost, when that report will
// never come). Frames (sources 9..12) have no channel: PCHAN stops at 8.

#include "device/driver/vrk_610_d.h"
#include "logos/framing/double_logo_rules.h"

namespace varnel::logos {

class TChannelRequest {
public:
    /// Sends PCHAN := `source` through `driver` when it must go before a write.
    void before(TVRK_610_d &driver, std::uint32_t source)
    {
        if (const auto channel = channelStep(driver.PCHAN(), source, m_pending)) {
            driver.setPCHAN(*channel);
            m_pending = true;
        }
    }
    /// The device reported PCHAN.
    void reported() { m_pending = false; }
    /// The link came or went.
    void linkChanged() { m_pending = false; }
    bool pending() const { return m_pending; }

private:
    bool m_pending = false;
};

}  // namespace varnel::logos
