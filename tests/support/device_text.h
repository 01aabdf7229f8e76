#pragma once
// What a device sends, as text: one report line, and the whole answer to a
// query-all ("#1", one report per register with a value inside its range, "#0").

#include "device/registers/register_table.h"

#include <cstdint>
#include <string>

namespace varnel::test {

/// "CN3" CR LF for report(Reg::ICHNM, 3).
inline std::string report(Reg reg, std::uint32_t value)
{
    return std::string(registerInfo(reg).record.RespCode) + std::to_string(value) + "\r\n";
}

/// A full dump of a device reporting `dev`, every other register at its maximum.
inline std::string fullDump(std::uint32_t dev)
{
    std::string text = "#1\r\n";
    for (int i = 0; i < kRegisterCount; ++i) {
        const RegisterInfo &r = registerInfo(std::uint16_t(i));
        if (r.record.RespCode == "NULL" || i == idx(Reg::queryall))
            continue;
        const std::uint32_t value = i == idx(Reg::DEV) ? dev : std::uint32_t(r.maximum);
        text += std::string(r.record.RespCode) + std::to_string(value) + "\r\n";
    }
    return text + "#0\r\n";
}

}  // namespace varnel::test
