/*
 * Picks one frame of the demonstration strip. The frame comes from the current phase and counter,
 * the counter then advances, and the frame is clamped to the strip size.
 */
#include "picture/effects/effect_demo.h"

#include <algorithm>

namespace varnel::picture {

int TEffectDemo::tick(int frameCount)
{
    const bool fade = (m_openingPhase ? m_opening : m_closing) == 1;
    int frame = 0;
    if (m_openingPhase)
        frame = fade ? m_counter : 0;
    else
        frame = fade ? kLastTick - m_counter : kLastTick;
    if (++m_counter > kLastTick) {
        m_counter = 0;
        m_openingPhase = !m_openingPhase;
    }
    if (frameCount <= 0)
        return -1;
    return std::clamp(frame, 0, frameCount - 1);
}

}  // namespace varnel::picture
