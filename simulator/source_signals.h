#pragma once
// What the simulated device measures on a source (line and frame timings,
// presence, polarities, family): set at start and on every switch.

#include <cstdint>

namespace varnel::sim {

struct SignalInfo {
    std::uint32_t lineDur, lineSync, frameDur, frameSync, present, hpol, vpol, sync, interlaced, family;
};

// What the device measures on a source: computer signals on inputs 1..4, video
// on 5..8, the frame memories 9..12 play like a clean computer signal.
inline SignalInfo signalOf(std::uint32_t source, int inputs)
{
    if (source >= 9)
        return {559, 37, 806, 6, 1, 0, 0, 0, 0, 12};
    if (static_cast<int>(source) > inputs || source == 0)
        return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (source <= 4)
        return {559, 37, 806, 6, 1, 0, 0, 0, 0, 12};
    return {1728, 127, 625, 5, 1, 0, 0, 1, 1, 2};
}

}  // namespace varnel::sim
