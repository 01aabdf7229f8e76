#pragma once
// The device-wide commands' vocabulary: the key-locking items and what each
// sends, the stand-by delay text, the projector baud rates. Plain C++.

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

namespace varnel::app {

/// The three "Key locking" items, in menu order.
enum class LockItem { All, Menu, Input };
/// The item's caption for lock state `lock` (bit 0 menu keys, bit 1 input keys).
QString lockCaption(LockItem item, std::uint32_t lock);
/// The LOCK value choosing `item` sends.
std::uint32_t lockAfter(LockItem item, std::uint32_t lock);

/// The stand-by delay label: "Off" for 0, else "1h : 15min" for 75.
QString standByDelayText(std::uint32_t minutes);

/// A projector baud rate item: its caption and the MESSRATE value it sends.
struct ProjectorRate {
    std::string_view caption;
    std::uint32_t value;
};

/// The projector baud rate items, slowest first, with the values the device's
/// register gives them (0 9600, 1 2400, 2 1200 baud). The register holds no
/// value for 19200 baud, so no item offers it.
inline constexpr std::array<ProjectorRate, 3> kProjectorRates{
    {{"1200   bauds", 2}, {"2400   bauds", 1}, {"9600   bauds", 0}}};

}  // namespace varnel::app
