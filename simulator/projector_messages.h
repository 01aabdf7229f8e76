#pragma once
// The projector ON and OFF messages the simulated device keeps: written a byte
// at a time through MESSON/MESSOFF at the position IMESSON/IMESSOFF shows, and
// read back or rewound through MESSCTRL.

#include <array>
#include <cstdint>

namespace varnel::sim {

class DeviceModel;

class ProjectorMessages {
public:
    explicit ProjectorMessages(DeviceModel &device);

    /// A byte of message `which` (0 ON, 1 OFF) written at the current position.
    void written(int which, std::uint32_t byte);
    /// MESSCTRL: 1 and 2 rewind, 3 and 4 read back the ON or OFF message.
    void control(std::uint32_t control);

private:
    DeviceModel &m_device;
    /// One byte per position 0..50 of each message.
    std::array<std::array<std::uint8_t, 51>, 2> m_bytes{};
};

}  // namespace varnel::sim
