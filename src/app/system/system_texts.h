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

/// The projector baud rate items, by MESSRATE value.
inline constexpr std::array<std::string_view, 4> kProjectorRates{"1200   bauds", "2400   bauds", "9600   bauds",
                                                                 "19200 bauds"};

}  // namespace varnel::app
