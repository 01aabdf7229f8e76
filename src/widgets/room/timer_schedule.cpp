/*
 * Keeps timer duties sorted by step and runs them on each tick. Every second tick is a one-second
 * phase that flips the blink flag and also runs the steps from kFirstOneSecondStep on. remove()
 * drops a room's duties when the room is destroyed.
 */
#include "widgets/room/timer_schedule.h"

#include <algorithm>

namespace varnel::app {

void TimerSchedule::add(TimerStep step, Duty duty, const void *owner)
{
    // upper_bound puts a duty after every duty of the same step, so equal steps run in the order
    // they were added.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), step,
                                     [](TimerStep s, const Entry &e) { return s < e.step; });
    m_entries.insert(at, Entry{step, std::move(duty), owner});
}

void TimerSchedule::remove(const void *owner)
{
    std::erase_if(m_entries, [owner](const Entry &e) { return e.owner == owner; });
}

void TimerSchedule::tick()
{
    TickPhase phase;
    // The counter goes 0 → 1 → 2 → 0, so oneSecond is set on every second tick.
    if (++m_phase >= 2) {
        m_phase = 0;
        m_blink = !m_blink;
        phase.oneSecond = true;
    }
    phase.blink = m_blink;
    m_lastSteps.clear();
    for (const Entry &e : m_entries) {
        if (e.step >= kFirstOneSecondStep && !phase.oneSecond)
            continue;
        m_lastSteps.push_back(e.step);
        e.duty(phase);
    }
}

}  // namespace varnel::app
