// The register dump that answers "1#": every register once, the addresses
// after their selections and the per-channel registers channel by channel.
#include "device_model.h"

namespace varnel::sim {

std::vector<std::string> DeviceModel::dumpLines() const
{
    std::vector<std::string> lines;
    lines.push_back(report(idx(Reg::queryall), 1));
    for (int i = 0; i < idx(Reg::queryall); ++i) {
        const auto index = static_cast<std::uint16_t>(i);
        const auto &info = registerInfo(index);
        if (i == idx(Reg::AMX) || i == idx(Reg::XCR) || info.storage == Storage::PerChannel)
            continue;
        if (info.storage == Storage::Port)
            continue;  // reported with the octets
        if (info.storage == Storage::Octet) {
            if (i != idx(Reg::IP4))
                continue;
            // each address after its selection, then the selection the device keeps
            for (int a = 1; a <= 3; ++a) {
                lines.push_back(report(idx(Reg::PADIP), static_cast<std::uint32_t>(a)));
                for (int k = 0; k < 4; ++k)
                    lines.push_back(report(static_cast<std::uint16_t>(idx(Reg::IP4) + k), octet(a, k)));
                lines.push_back(report(idx(Reg::IPPORT), port(a)));
            }
            lines.push_back(report(idx(Reg::PADIP)));
            continue;
        }
        lines.push_back(report(index));
    }
    // channel-indexed registers: one block per channel, after its selection
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        lines.push_back(report(idx(Reg::PCHAN), static_cast<std::uint32_t>(ch)));
        for (int i = 0; i < kRegisterCount; ++i)
            if (registerInfo(static_cast<std::uint16_t>(i)).storage == Storage::PerChannel)
                lines.push_back(report(static_cast<std::uint16_t>(i), channelValue(static_cast<std::uint16_t>(i), ch)));
    }
    lines.push_back(report(idx(Reg::PCHAN)));
    lines.push_back(report(idx(Reg::queryall), 0));
    return lines;
}

}  // namespace varnel::sim
