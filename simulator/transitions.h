#pragma once
// The simulated device's transitions: the TAKE effect (EFFON, TBAR reported as
// it runs, TAKE back to 0) and the transition by hand with the T-bar; at the
// end main and preview swap and the selected effect memory becomes the active
// key. Apart from the registers so that the device model keeps to its table.

#include <cstdint>

namespace varnel::sim {

class DeviceModel;

class SimTransitions {
public:
    explicit SimTransitions(DeviceModel &device);

    /// Whether an effect, automatic or by hand, is under way.
    bool running() const { return m_running; }
    /// TAKE 1: the effect in EFFECT runs for EFFDUR (a cut at once).
    void take();
    /// TBARPO: the transition by hand follows the bar.
    void moveTbar(std::uint32_t position);

private:
    void finish();
    /// The effect that ran is over: the selected memory becomes the active key.
    void effectEnded();

    DeviceModel &m_device;
    bool m_running = false;
    std::uint64_t m_generation = 0;
    /// The T-bar reached its end and must come back to 0 before it runs another transition.
    bool m_tbarSpent = false;
};

}  // namespace varnel::sim
