#pragma once
// TEffectPipTab: the "PiP" tab of the effects panel. It shows the PiP position
// and size of the shown slot and holds the place of the PiP framing control.

#include "widgets/room/room_context.h"
#include "picture/effects/effect_slots.h"

#include <QWidget>

#include <array>

class QFrame;

namespace varnel::picture {

class TSlotSlider;

class TEffectPipTab : public QWidget {
    Q_OBJECT
public:
    TEffectPipTab(app::RoomContext &context, TEffectSlots &model);

    /// Shows the PiP rows of slot `s`.
    void redraw(const EffectSlot &s);
    /// A PiP register was reported: its slider follows.
    void moveSlider(Reg reg, std::uint32_t value);

    /// The slider of EFFPE .. EFFPH; none for another register.
    TSlotSlider *slider(Reg reg) const;
    /// Where the PiP framing control goes.
    QFrame *framingHost() const { return m_framingHost; }

private:
    std::array<TSlotSlider *, 4> m_sliders{};  ///< EFFPE .. EFFPH
    QFrame *m_framingHost = nullptr;
};

}  // namespace varnel::picture
