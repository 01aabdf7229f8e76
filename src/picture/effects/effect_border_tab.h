#pragma once
// TEffectBorderTab: the "Border" tab of the effects panel. It shows, without
// letting the operator change them, the border option the device reports (the
// item, the captions and which rows apply) and the border values of the slot.

#include "picture/effects/effect_slots.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace varnel::picture {

class TEffectBorderTab : public QWidget {
    Q_OBJECT
public:
    TEffectBorderTab();

    /// Shows the border values of slot `s`.
    void redraw(const EffectSlot &s);
    /// An EFFOPT report: the border item, labels and enabled states.
    void showBorderOption(std::uint32_t option);

private:
    /// What each border option (EFFOPT 0..3) shows: the three slider captions
    /// (none: "..." and disabled) and whether "Smooth" is enabled.
    struct BorderOption {
        std::array<const char *, 3> captions;
        bool smooth;
    };
    static const std::array<BorderOption, 4> &borderOptions();

    std::array<QRadioButton *, 4> m_borderItems{};
    std::array<QLabel *, 3> m_borderLabels{};  ///< size, intensity or colour, shadow colour
    std::array<QScrollBar *, 3> m_borderBars{};
    std::array<QLineEdit *, 3> m_borderEdits{};
    QCheckBox *m_smooth = nullptr;
};

}  // namespace varnel::picture
