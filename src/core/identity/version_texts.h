#pragma once
// What the application says about versions: its own, the device's firmware
// (VERUPD), the component checksums, and whether the application or the firmware
// is older than the other side (VERV against the model's protocol version).

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel::app {

/// This application's version, the four numbers joined by "." ("2.10.0.0").
std::string applicationVersion();

/// The firmware version in VERUPD: the major number (bits 8..15), ".", the minor
/// number (bits 0..7) with a leading 0 below 10: 0x0109 gives "1.09", 0x020C "2.12".
std::string deviceVersion(std::uint32_t verupd);

/// A checksum label: `prefix` and the value in upper-case hexadecimal with at
/// least four digits ("R  = " and 10 give "R  = 000A").
std::string checksumText(std::string_view prefix, std::uint32_t value);

/// What the version check advises.
enum class UpdateAdvice {
    None,
    Software,  ///< the device speaks a newer protocol than this application
    Firmware,  ///< the device's firmware is older than this application's protocol
};

/// Compares `verv` with the protocol version of the catalogue model whose DEV
/// value is `dev`. Nothing is advised for a DEV outside the catalogue, nor for
/// DEV 0: a report that comes after the device was lost says nothing of it.
UpdateAdvice updateAdvice(std::uint32_t dev, std::uint32_t verv);

/// The update notice panel's text for `advice` (empty for None).
std::string updateNoticeText(UpdateAdvice advice);

}  // namespace varnel::app
