/*
 * Builds the display-only Border tab. It holds four radio buttons for the border option, three
 * captioned scroll bars each mirrored into a read-only edit, and a Smooth check box, all passed
 * through displayOnly. showBorderOption selects an option from the static table in borderOptions
 * and sets captions and enabled states from it. redraw only moves the bars, and their valueChanged
 * signal updates the edits. The constructor ends by showing option 0, so every row starts disabled
 * with the "..." caption.
 */
#include "picture/effects/effect_border_tab.h"

#include "picture/effects/effects_panel_parts.h"
#include "widgets/controls/named_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel::picture {

TEffectBorderTab::TEffectBorderTab()
{
    setObjectName(QStringLiteral("tabBorder"));
    QGroupBox *group = pageGroup(this, QStringLiteral("Border"), QStringLiteral("groupBorder"));
    group->setFlat(true);
    QGridLayout *grid = sliderGrid(group);
    grid->setContentsMargins(2, 2, 2, 2);
    // The index of each caption is the option number that showBorderOption checks. The caption is
    // also the object-name suffix, for example "radioBorderShadow".
    const char *items[] = {"Without", "Shadow", "Smooth", "Edge"};
    auto *row = new QHBoxLayout;
    auto *choice = new QButtonGroup(group);
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(items[i]), group);
        r->setObjectName(QStringLiteral("radioBorder%1").arg(QLatin1String(items[i])));
        displayOnly(r);
        choice->addButton(r, i);
        row->addWidget(r);
        m_borderItems[std::size_t(i)] = r;
    }
    grid->addLayout(row, 0, 0, 1, 3);
    // The stems name the three rows. redraw fills the first two from the EFFPI and EFFPJ
    // registers.
    const char *stems[] = {"EFFPI", "EFFPJ", "ShadowColor"};
    for (int i = 0; i < 3; ++i) {
        const QString stem = QLatin1String(stems[i]);
        auto *label = app::namedLabel(QStringLiteral("..."), QStringLiteral("Label_%1").arg(stem), group);
        auto *bar = new QScrollBar(Qt::Horizontal, group);
        bar->setObjectName(QStringLiteral("ScrollBar_%1").arg(stem));
        bar->setAccessibleName(i == 0 ? QStringLiteral("Border size")
                                      : i == 1 ? QStringLiteral("Border intensity or color")
                                               : QStringLiteral("Shadow color"));
        bar->setRange(0, 255);
        displayOnly(bar);
        auto *edit = makeEffectsEdit(QStringLiteral("Edit_%1").arg(stem),
                                     bar->accessibleName() + QStringLiteral(" value"), group);
        // The edit is read-only and takes no focus, because it only mirrors its scroll bar.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        // The edit is the context object of the connection, so the connection ends when the edit
        // is destroyed.
        connect(bar, &QAbstractSlider::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
        edit->setText(QStringLiteral("0"));
        // Wide enough for each caption an option gives it, so the sliders
        // stay put when the option changes.
        int widest = 0;
        // Null captions are skipped. For the third row only option 1 gives a caption, so that
        // label's width comes from "Shadow color" alone.
        for (const BorderOption &o : borderOptions())
            if (o.captions[std::size_t(i)])
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(QLatin1String(o.captions[std::size_t(i)])));
        label->setMinimumWidth(widest + 2 * label->margin());
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(bar, i + 1, 1);
        grid->addWidget(edit, i + 1, 2);
        m_borderLabels[std::size_t(i)] = label;
        m_borderBars[std::size_t(i)] = bar;
        m_borderEdits[std::size_t(i)] = edit;
    }
    m_smooth = new QCheckBox(QStringLiteral("Smooth"), group);
    m_smooth->setObjectName(QStringLiteral("checkSmooth"));
    displayOnly(m_smooth);
    grid->addWidget(m_smooth, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The tab's layout is taken as a QVBoxLayout, and the stretch keeps the group at the top.
    qobject_cast<QVBoxLayout *>(layout())->addStretch(1);
    showBorderOption(0);
}

void TEffectBorderTab::redraw(const EffectSlot &s)
{
    m_borderBars[0]->setValue(int(s.get(Reg::EFFPI)));
    m_borderBars[1]->setValue(int(s.get(Reg::EFFPJ)));
    // The third bar has no register here and returns to 0 on every redraw.
    m_borderBars[2]->setValue(0);
}

const std::array<TEffectBorderTab::BorderOption, 4> &TEffectBorderTab::borderOptions()
{
    // The index is the option. Option 0 shows no rows, 1 shows all three, 2 only the size row, and
    // 3 the size and colour rows with Smooth enabled.
    static constexpr std::array<BorderOption, 4> kOptions{{{{nullptr, nullptr, nullptr}, false},
                                                           {{"Shadow size", "Shadow intensity", "Shadow color"}, false},
                                                           {{"Smooth size", nullptr, nullptr}, false},
                                                           {{"Edge size", "Edge color", nullptr}, true}}};
    return kOptions;
}

void TEffectBorderTab::showBorderOption(std::uint32_t option)
{
    // Values above 3 are ignored and leave the previous display in place.
    if (option > 3)
        return;
    const BorderOption &r = borderOptions()[option];
    m_borderItems[option]->setChecked(true);
    for (std::size_t i = 0; i < 3; ++i) {
        const bool on = r.captions[i] != nullptr;
        m_borderLabels[i]->setText(on ? QString::fromLatin1(r.captions[i]) : QStringLiteral("..."));
        m_borderLabels[i]->setEnabled(on);
        m_borderBars[i]->setEnabled(on);
        m_borderEdits[i]->setEnabled(on);
    }
    // Smooth is always unchecked; only its enabled state follows the option.
    m_smooth->setChecked(false);
    m_smooth->setEnabled(r.smooth);
}

}  // namespace varnel::picture
