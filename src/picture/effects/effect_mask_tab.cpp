/*
 * Builds and drives the mask tab: four slot rows for EFFPA..EFFPD in a "Mask" group, plus a
 * separate intensity row bound to EFFPE below it. redraw chooses the visible rows from the effect
 * type and shows the slot's values, while moveSlider follows single reports. The 1:1 toggles, the
 * size link and the size sliders share one enabling rule in refreshMaskSizeEnabling, which each
 * handler calls after changing state. A size of 0 in a slot means 1:1, and its edit then shows the
 * size the slots put aside instead of 0.
 */
#include "picture/effects/effect_mask_tab.h"

#include "widgets/binding/register_slider.h"
#include "picture/effects/effects_panel_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

bool isMaskReg(Reg reg)
{
    // Treats EFFPA..EFFPD as one consecutive run of the Reg enumeration, so a range test on idx is
    // enough.
    return idx(reg) >= idx(Reg::EFFPA) && idx(reg) <= idx(Reg::EFFPD);
}

std::size_t maskIndex(Reg reg)
{
    // Gives 0..3 for EFFPA..EFFPD (EFFPC gives 2); it is only meaningful for a mask register,
    // which slider() checks with isMaskReg before indexing.
    return std::size_t(idx(reg) - idx(Reg::EFFPA));
}

}  // namespace

TEffectMaskTab::TEffectMaskTab(app::RoomContext &context, TEffectSlots &model)
    : m_context(context), m_slots(model)
{
    setObjectName(QStringLiteral("tabMask"));
    buildMask();
    buildIntensity();
}

void TEffectMaskTab::buildMask()
{
    m_maskGroup = pageGroup(this, QStringLiteral("Mask"), QStringLiteral("groupMask"));
    QGridLayout *grid = sliderGrid(m_maskGroup);
    const struct {
        const char *name;
        Reg reg;
        QString caption;
    } rows[] = {{"EFFPA", Reg::EFFPA, QStringLiteral("Horizontal position")},
                {"EFFPB", Reg::EFFPB, QStringLiteral("Vertical position")},
                {"EFFPC", Reg::EFFPC, QStringLiteral("Horizontal Size")},
                {"EFFPD", Reg::EFFPD, QStringLiteral("Vertical Size")}};
    int row = 0;
    for (const auto &r : rows) {
        // row++ puts the table's rows at grid rows 0..3, while the arrays are filled by maskIndex,
        // so the table order only decides the layout.
        const SlotRow built = addSlotRow(m_context, m_slots, m_maskGroup, grid, row++, r.name, r.reg, r.caption, this);
        m_sliders[maskIndex(r.reg)] = built.slider;
        m_sliderLabels[maskIndex(r.reg)] = built.label;
    }
    m_oneToOneH = makeEffectsToggle(QStringLiteral("1:1"), QStringLiteral("buttonOneToOneH"), m_maskGroup);
    m_oneToOneH->setToolTip(QStringLiteral("Horizontal size 1:1"));
    m_oneToOneV = makeEffectsToggle(QStringLiteral("1:1"), QStringLiteral("buttonOneToOneV"), m_maskGroup);
    m_oneToOneV->setToolTip(QStringLiteral("Vertical size 1:1"));
    m_sizeLink = makeEffectsToggle(QStringLiteral("Link"), QStringLiteral("buttonSizeLink"), m_maskGroup);
    m_sizeLink->setToolTip(QStringLiteral("Link the horizontal and vertical sizes"));
    for (QPushButton *b : {m_oneToOneH, m_oneToOneV, m_sizeLink})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Link")) + 16);
    // Column 3 beside the sliders: each 1:1 button sits on its size row (2 and 3), and the link
    // spans rows 0 and 1.
    grid->addWidget(m_oneToOneH, 2, 3);
    grid->addWidget(m_oneToOneV, 3, 3);
    grid->addWidget(m_sizeLink, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    connect(m_oneToOneH, &QPushButton::clicked, this, [this](bool on) { oneToOneClicked(true, on); });
    connect(m_oneToOneV, &QPushButton::clicked, this, [this](bool on) { oneToOneClicked(false, on); });
    connect(m_sizeLink, &QPushButton::clicked, this, &TEffectMaskTab::sizeLinkClicked);
    // Hooks both size sliders so that maskSizeMoved can copy an operator change to the other size
    // while the link is pressed.
    slider(Reg::EFFPC)->afterUserValue = [this](int v) { maskSizeMoved(true, v); };
    slider(Reg::EFFPD)->afterUserValue = [this](int v) { maskSizeMoved(false, v); };
}

void TEffectMaskTab::buildIntensity()
{
    // The intensity of a title is its PiP horizontal position, sent at once.
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    // The row is a separate widget outside the mask group, so redraw can hide it alone; the
    // stretch added after it keeps both at the top of the tab.
    auto *intensityRow = new QWidget(this);
    intensityRow->setObjectName(QStringLiteral("rowIntensity"));
    auto *grid = new QGridLayout(intensityRow);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(4);
    m_intensity = addSlotRow(m_context, m_slots, intensityRow, grid, 0, "Intensity", Reg::EFFPE,
                             QStringLiteral("Intensity"), this)
                      .slider;
    // Replaces the send condition given by addSlotRow with one that always allows sending.
    m_intensity->maySend = [] { return true; };
    grid->setColumnStretch(1, 1);
    column->addWidget(intensityRow);
    column->addStretch(1);
}

TSlotSlider *TEffectMaskTab::slider(Reg reg) const
{
    // Returns null for any other register, EFFPE included, so moveSlider can be handed every
    // reported register.
    return isMaskReg(reg) ? m_sliders[maskIndex(reg)] : nullptr;
}

void TEffectMaskTab::redraw(const EffectSlot &s, std::uint32_t type)
{
    // A title shows only the vertical rows and the vertical 1:1; PiP shows all four rows, the link
    // and both 1:1 buttons; any other type hides the whole mask group.
    const bool title = type == kEffectTitle;
    const bool pip = type == kEffectPip;
    const bool window = title || pip;

    auto showRow = [this](Reg reg, bool shown) {
        m_sliders[maskIndex(reg)]->scrollBar()->setVisible(shown);
        m_sliders[maskIndex(reg)]->edit()->setVisible(shown);
        m_sliderLabels[maskIndex(reg)]->setVisible(shown);
    };
    showRow(Reg::EFFPA, pip);
    showRow(Reg::EFFPB, window);
    showRow(Reg::EFFPC, pip);
    showRow(Reg::EFFPD, window);
    m_oneToOneH->setVisible(pip);
    m_sizeLink->setVisible(pip);
    m_oneToOneV->setVisible(window);
    m_maskGroup->setVisible(window);
    // Hides or shows the whole intensity row through the scroll bar's parent widget, so only a
    // title has it.
    m_intensity->scrollBar()->parentWidget()->setVisible(title);

    for (Reg r : {Reg::EFFPA, Reg::EFFPB, Reg::EFFPC, Reg::EFFPD})
        m_sliders[maskIndex(r)]->showValue(int(s.get(r)));
    m_intensity->showValue(int(s.get(Reg::EFFPE)));

    // Runs after the plain values: a size of 0 checks its 1:1 button and overwrites that slider
    // with the saved size, e.g. EFFPC at 0 shows savedMaskHSize.
    for (bool horizontal : {true, false}) {
        const Reg reg = horizontal ? Reg::EFFPC : Reg::EFFPD;
        const bool atOneToOne = s.get(reg) == 0;
        oneToOne(horizontal)->setChecked(atOneToOne);
        if (atOneToOne)
            m_sliders[maskIndex(reg)]->showValue(int(horizontal ? s.savedMaskHSize : s.savedMaskVSize));
    }
    refreshMaskSizeEnabling();
}

void TEffectMaskTab::moveSlider(Reg reg, std::uint32_t value)
{
    if (TSlotSlider *s = slider(reg)) {
        // A size held at 1:1 keeps showing the saved size, so a report of it is not drawn; EFFPE
        // has no mask slider and only reaches the intensity.
        const bool oneToOneSize = (reg == Reg::EFFPC && m_oneToOneH->isChecked()) ||
                                  (reg == Reg::EFFPD && m_oneToOneV->isChecked());
        if (!oneToOneSize)
            s->showValue(int(value));
    }
    if (reg == Reg::EFFPE)
        m_intensity->showValue(int(value));
}

void TEffectMaskTab::refreshMaskSizeEnabling()
{
    for (bool horizontal : {true, false}) {
        TSlotSlider *s = slider(horizontal ? Reg::EFFPC : Reg::EFFPD);
        // A size slider and its edit are usable only while its 1:1 is released, and both 1:1
        // buttons are locked while the link is pressed.
        const bool free = !oneToOne(horizontal)->isChecked();
        s->scrollBar()->setEnabled(free);
        s->edit()->setEnabled(free);
        oneToOne(horizontal)->setEnabled(!m_sizeLink->isChecked());
    }
}

void TEffectMaskTab::oneToOneClicked(bool horizontal, bool pressed)
{
    // The slot model changes first; on release the slider then shows what the current slot holds
    // for that size, replacing the saved size shown at 1:1.
    m_slots.setOneToOne(horizontal, pressed);
    if (!pressed) {
        const Reg reg = horizontal ? Reg::EFFPC : Reg::EFFPD;
        slider(reg)->showValue(int(m_slots.slot(m_slots.currentSlot()).get(reg)));
    }
    refreshMaskSizeEnabling();
}

void TEffectMaskTab::sizeLinkClicked(bool pressed)
{
    // Releasing the link only refreshes the enabling; pressing it releases each checked 1:1
    // through the same path as a click before the sizes are saved.
    if (pressed) {
        // The 1:1 sizes come back first, so that what is put aside is a real size.
        for (bool horizontal : {true, false}) {
            if (oneToOne(horizontal)->isChecked()) {
                oneToOne(horizontal)->setChecked(false);
                oneToOneClicked(horizontal, false);
            }
        }
        m_slots.saveMaskSizes();
    }
    refreshMaskSizeEnabling();
}

void TEffectMaskTab::maskSizeMoved(bool horizontal, int value)
{
    // Only while linked: moving EFFPC to 300 edits EFFPD to 300 in the slot and shows it, and the
    // reverse for EFFPD.
    if (!m_sizeLink->isChecked())
        return;
    const Reg other = horizontal ? Reg::EFFPD : Reg::EFFPC;
    m_slots.edit(other, std::uint32_t(value));
    slider(other)->showValue(value);
}

}  // namespace varnel::picture
