/*
 * Builds the PiP tab: a "PiP" group holding four slot rows for EFFPE..EFFPH above an empty framed
 * host for the framing control. redraw copies the slot's four values into the sliders, and
 * moveSlider follows one reported register.
 */
#include "picture/effects/effect_pip_tab.h"

#include "widgets/binding/register_slider.h"
#include "picture/effects/effects_panel_parts.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

// Its order matches pipIndex 0..3 and the names and captions arrays, so m_sliders[i] is the slider
// of kPipRegs[i].
constexpr std::array<Reg, 4> kPipRegs{Reg::EFFPE, Reg::EFFPF, Reg::EFFPG, Reg::EFFPH};

bool isPipReg(Reg reg)
{
    return idx(reg) >= idx(Reg::EFFPE) && idx(reg) <= idx(Reg::EFFPH);
}

std::size_t pipIndex(Reg reg)
{
    return std::size_t(idx(reg) - idx(Reg::EFFPE));
}

}  // namespace

TEffectPipTab::TEffectPipTab(app::RoomContext &context, TEffectSlots &model)
{
    setObjectName(QStringLiteral("tabPip"));
    QGroupBox *group = pageGroup(this, QStringLiteral("PiP"), QStringLiteral("groupPip"));
    // Lets the group take the tab column's spare height, so the framing host below the sliders can
    // grow.
    qobject_cast<QVBoxLayout *>(layout())->setStretchFactor(group, 1);
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(4, 2, 4, 2);
    // Created without a parent; adding it to the group's column below gives Qt ownership of it.
    QGridLayout *grid = sliderGrid(nullptr);
    const QString captions[] = {QStringLiteral("Horizontal position"), QStringLiteral("Vertical position"),
                                QStringLiteral("Horizontal size"), QStringLiteral("Vertical size")};
    const char *names[] = {"EFFPE", "EFFPF", "EFFPG", "EFFPH"};
    for (std::size_t i = 0; i < kPipRegs.size(); ++i)
        m_sliders[i] =
            addSlotRow(context, model, group, grid, int(i), names[i], kPipRegs[i], captions[i], this).slider;
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    m_framingHost = new QFrame(group);
    m_framingHost->setObjectName(QStringLiteral("hostPipFraming"));
    m_framingHost->setFrameShape(QFrame::StyledPanel);
    m_framingHost->setMinimumSize(200, 120);
    // Takes the group's spare height with stretch 1, centred horizontally and never smaller than
    // 200 by 120.
    column->addWidget(m_framingHost, 1, Qt::AlignHCenter);
}

TSlotSlider *TEffectPipTab::slider(Reg reg) const
{
    // Returns null for any other register, so moveSlider ignores registers this tab does not show.
    return isPipReg(reg) ? m_sliders[pipIndex(reg)] : nullptr;
}

void TEffectPipTab::redraw(const EffectSlot &s)
{
    for (Reg r : kPipRegs)
        m_sliders[pipIndex(r)]->showValue(int(s.get(r)));
}

void TEffectPipTab::moveSlider(Reg reg, std::uint32_t value)
{
    if (TSlotSlider *s = slider(reg))
        s->showValue(int(value));
}

}  // namespace varnel::picture
