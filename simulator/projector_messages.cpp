#include "projector_messages.h"

#include "device_model.h"

#include <algorithm>

namespace varnel::sim {

ProjectorMessages::ProjectorMessages(DeviceModel &device) : m_device(device) {}

void ProjectorMessages::written(int which, std::uint32_t byte)
{
    // One byte per write at the current position; the terminating 0 ends the
    // message and returns the position to the start for the next one.
    const Reg position = which == 0 ? Reg::IMESSON : Reg::IMESSOFF;
    const std::uint32_t at = m_device.m_reg[idx(position)];
    m_bytes[which][at] = static_cast<std::uint8_t>(byte);
    m_device.setAndBroadcast(position, byte == 0 ? 0 : std::min<std::uint32_t>(at + 1, 50));
}

void ProjectorMessages::control(std::uint32_t control)
{
    switch (control) {
    case 1:
    case 2:
        m_device.setAndBroadcast(control == 1 ? Reg::IMESSON : Reg::IMESSOFF, 0);
        return;
    case 3:
    case 4: {  // read back: each byte after its position, up to the terminating 0
        const int which = control == 3 ? 0 : 1;
        const Reg position = which == 0 ? Reg::IMESSON : Reg::IMESSOFF;
        const Reg data = which == 0 ? Reg::MESSON : Reg::MESSOFF;
        for (std::uint32_t i = 0; i <= 50; ++i) {
            const std::uint8_t byte = i == 50 ? 0 : m_bytes[which][i];
            m_device.setAndBroadcast(position, i);
            m_device.setAndBroadcast(data, byte);
            if (byte == 0)
                break;
        }
        m_device.setAndBroadcast(position, 0);
        return;
    }
    default:
        return;
    }
}

}  // namespace varnel::sim
