#include "transitions.h"

#include "device_model.h"

#include <utility>

namespace varnel::sim {

SimTransitions::SimTransitions(DeviceModel &device) : m_device(device) {}

void SimTransitions::take()
{
    m_running = true;
    const std::uint64_t generation = ++m_generation;
    // A cut is done at once; the other effects take their duration.
    const std::int64_t duration =
        m_device.reg(Reg::EFFECT) == 0 ? 0
                                        : std::int64_t(m_device.reg(Reg::EFFDUR)) * DeviceModel::kEffectDurationUnitMs;
    m_device.setAndBroadcast(Reg::EFFON, 1);
    m_device.setAndBroadcast(Reg::TBAR, 0);
    for (std::int64_t t = DeviceModel::kTbarStepMs; t <= duration; t += DeviceModel::kTbarStepMs) {
        const auto percent = static_cast<std::uint32_t>(t * 100 / duration);
        m_device.schedule(t, [this, generation, percent] {
            if (generation == m_generation)
                m_device.setAndBroadcast(Reg::TBAR, percent);
        });
    }
    m_device.schedule(duration, [this, generation] {
        if (generation != m_generation)
            return;
        if (m_device.reg(Reg::TBAR) != 100)
            m_device.setAndBroadcast(Reg::TBAR, 100);
        finish();
        m_running = false;
        m_device.setAndBroadcast(Reg::TAKE, 0);
        effectEnded();
    });
}

void SimTransitions::finish()
{
    const std::uint32_t main = m_device.reg(Reg::ICHM);
    const std::uint32_t preview = m_device.reg(Reg::ICHP);
    m_device.reg(Reg::ICHNM) = preview;
    m_device.reg(Reg::ICHNP) = main;
    m_device.setAndBroadcast(Reg::ICHM, preview);
    m_device.setAndBroadcast(Reg::ICHP, main);
    m_device.broadcast(m_device.report(idx(Reg::ICHNM)));
    m_device.broadcast(m_device.report(idx(Reg::ICHNP)));
    for (int k = 0; k < 11; ++k)
        std::swap(m_device.m_reg[idx(Reg::ILDM) + k], m_device.m_reg[idx(Reg::ILDP) + k]);
    m_device.setAndBroadcast(Reg::EFFON, 0);
}

void SimTransitions::moveTbar(std::uint32_t position)
{
    // The T-bar runs the transition by hand from 0 to 255; the client reads the
    // bar's travel in either direction into that range. Once at 255 the bar has
    // done its transition until it is set back to 0.
    if (m_running && m_device.reg(Reg::TAKE) == 1)
        return;  // an automatic effect is in charge
    if (m_tbarSpent) {
        m_tbarSpent = position != 0;
        return;
    }
    const auto progress = static_cast<std::uint32_t>(position * 100 / DeviceModel::kTbarEnd);
    if (position == 0) {
        if (m_running) {  // moved back to the start: nothing happened
            m_running = false;
            m_device.setAndBroadcast(Reg::TBAR, 0);
            m_device.setAndBroadcast(Reg::EFFON, 0);
        }
        return;
    }
    if (!m_running) {
        m_running = true;
        ++m_generation;
        m_device.setAndBroadcast(Reg::EFFON, 1);
    }
    m_device.setAndBroadcast(Reg::TBAR, progress);
    if (position >= DeviceModel::kTbarEnd) {
        finish();
        m_running = false;
        m_tbarSpent = true;
        effectEnded();
    }
}

void SimTransitions::effectEnded()
{
    const std::uint32_t selected = m_device.reg(Reg::EFFINDEX);
    if (m_device.reg(Reg::EFFBTN) != selected)
        m_device.setAndBroadcast(Reg::EFFBTN, selected);
}

}  // namespace varnel::sim
