#pragma once
// TEffectMaskTab: the "Mask" tab of the effects panel. It shows the mask of the
// shown slot (position and size, with the size link and the 1:1 buttons) and,
// for a title, its intensity; it keeps its own enabling of the size controls.

#include "widgets/room/room_context.h"
#include "picture/effects/effect_slots.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace varnel::picture {

class TSlotSlider;

class TEffectMaskTab : public QWidget {
    Q_OBJECT
public:
    TEffectMaskTab(app::RoomContext &context, TEffectSlots &model);

    /// Shows slot `s` as an effect of type `type`: the rows the type has, the
    /// sizes, and the 1:1 buttons (a size of 0; the edit keeps the size put aside).
    void redraw(const EffectSlot &s, std::uint32_t type);
    /// A mask register (or EFFPE, the intensity) was reported; a size held at
    /// 1:1 stays as shown.
    void moveSlider(Reg reg, std::uint32_t value);

    /// The slider of EFFPA .. EFFPD; none for another register.
    TSlotSlider *slider(Reg reg) const;
    TSlotSlider *intensity() const { return m_intensity; }
    QPushButton *sizeLink() const { return m_sizeLink; }
    QPushButton *oneToOne(bool horizontal) const { return horizontal ? m_oneToOneH : m_oneToOneV; }

private:
    void buildMask();
    void buildIntensity();
    void refreshMaskSizeEnabling();
    void oneToOneClicked(bool horizontal, bool pressed);
    void sizeLinkClicked(bool pressed);
    void maskSizeMoved(bool horizontal, int value);

    app::RoomContext &m_context;
    TEffectSlots &m_slots;
    QGroupBox *m_maskGroup = nullptr;
    std::array<TSlotSlider *, 4> m_sliders{};  ///< EFFPA .. EFFPD
    std::array<QLabel *, 4> m_sliderLabels{};
    TSlotSlider *m_intensity = nullptr;
    QPushButton *m_sizeLink = nullptr;
    QPushButton *m_oneToOneH = nullptr;
    QPushButton *m_oneToOneV = nullptr;
};

}  // namespace varnel::picture
