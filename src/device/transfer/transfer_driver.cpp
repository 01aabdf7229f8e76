#include "device/transfer/transfer_driver.h"

namespace varnel::logos {

void DirectTransferDriver::hookReceive(std::function<void(std::string)> onText)
{
    // A second hook replaces the first diversion; ending it gives back the
    // subscribers as they are then.
    m_diversion = m_hub.divert(Event::OnRecString, [onText = std::move(onText)](TVRK_610_d &d, int) {
        std::string text = d.TakeRawString();
        if (!text.empty())
            onText(std::move(text));
    });
}

void DirectTransferDriver::restoreReceive()
{
    m_diversion.reset();
}

}  // namespace varnel::logos
