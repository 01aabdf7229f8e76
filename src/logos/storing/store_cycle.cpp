/*
 * Judges LSTORE reports by edges only: a change from 0 to 1 starts a store, and a change from 1 to
 * 0 ends it. Each edge returns the actions the window should take, and second counts the running
 * seconds of stores that are not erases.
 */
#include "logos/storing/store_cycle.h"

#include "logos/layers/layer_rules.h"

namespace varnel::logos {

TStoreCycle::Actions TStoreCycle::reported(std::uint32_t value, const DeviceState &device)
{
    Actions a;
    const std::uint32_t previous = m_previous;
    m_previous = value;
    if (previous == 1 && value == 0) {
        a.requery = true;
        a.ended = true;
        a.modeToUse = layer_mode::isErase(device.mode);
        a.calibrate = layer_mode::isRecord(device.mode) && device.captureSized && !device.abortReported && !m_aborted;
        // Clearing the abort at the end lets the next store calibrate again.
        m_aborted = false;
    } else if (previous == 0 && value == 1) {
        m_seconds = 0;
        a.started = true;
        a.openBar = !layer_mode::isErase(device.mode);
    }
    return a;
}

bool TStoreCycle::second(std::uint32_t mode)
{
    if (!running() || layer_mode::isErase(mode))
        return false;
    ++m_seconds;
    return true;
}

void TStoreCycle::linkLost()
{
    m_previous = 0;
    m_seconds = 0;
    m_aborted = false;
}

}  // namespace varnel::logos
