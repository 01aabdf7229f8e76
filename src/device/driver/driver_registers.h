#pragma once
// The register indexes and the decimal text the driver's own source files
// share; not for use outside the driver.

#include "device/registers/register_table.h"

#include <cstdint>
#include <string>

namespace varnel::driver_registers {

inline constexpr std::uint16_t kPCHAN = idx(Reg::PCHAN);
inline constexpr std::uint16_t kPADIP = idx(Reg::PADIP);
inline constexpr std::uint16_t kDEV = idx(Reg::DEV);
inline constexpr std::uint16_t kFirstOctet = idx(Reg::IP4);

inline std::string decimal(std::uint64_t v) { return std::to_string(v); }

}  // namespace varnel::driver_registers
