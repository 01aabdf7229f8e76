#pragma once
// TEffectDemo: which frame of the effect demonstration strip to show. A tick
// counter runs 0..32; after the tick with 32 it starts again at 0 and the phase
// switches between opening and closing, so each phase lasts 33 ticks. "Cut In"
// shows frame 0, "Fade In" frame c, "Cut Out" frame 32 and "Fade Out" frame
// 32 - c; the index never goes past the frames the strip really holds.
// Plain C++: the effects panel's 25 ms timer ticks it.

namespace varnel::picture {

class TEffectDemo {
public:
    static constexpr int kLastTick = 32;
    static constexpr int kTicksPerPhase = kLastTick + 1;

    /// The animations played (0 cut, 1 fade); the counter and phase go on.
    void setAnimations(unsigned opening, unsigned closing)
    {
        m_opening = opening;
        m_closing = closing;
    }
    /// The frame for the current tick, clamped to 0..frameCount-1 (-1 for an
    /// empty strip); then the counter moves on.
    int tick(int frameCount);

    int counter() const { return m_counter; }
    bool openingPhase() const { return m_openingPhase; }
    unsigned opening() const { return m_opening; }
    unsigned closing() const { return m_closing; }

private:
    unsigned m_opening = 0;
    unsigned m_closing = 0;
    int m_counter = 0;
    bool m_openingPhase = true;
};

}  // namespace varnel::picture
