#include "picture/effects/effects_panel.h"

#include "core/format/number_format.h"
#include "core/model/model_catalogue.h"
#include "core/settings/data_folder.h"
#include "widgets/binding/register_slider.h"
#include "widgets/controls/small_combo.h"
#include "picture/effects/effect_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

// 0.5 s to 25 s, on the slider and typed alike: 255 is holding, which only
// the "Holding" button gives, and 251..254 are neither.
constexpr int kDurationMin = 5;
constexpr int kDurationMax = 250;
constexpr int kLargeStep = 10;

const std::array<Reg, 8> kMaskPipRegs{Reg::EFFPA, Reg::EFFPB, Reg::EFFPC, Reg::EFFPD,
                                      Reg::EFFPE, Reg::EFFPF, Reg::EFFPG, Reg::EFFPH};

std::size_t maskPipIndex(Reg reg)
{
    return std::size_t(idx(reg) - idx(Reg::EFFPA));
}

QLineEdit *makeEdit(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("25.5s")) + 8);
    return e;
}

QLabel *makeLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *makeToggle(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

/// Shows a control without letting the operator change it.
void displayOnly(QWidget *w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
}

/// A parameter tab: one group box at the top of the page.
QGroupBox *pageGroup(QWidget *page, const QString &title, const QString &name)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 2, 0, 0);
    auto *group = new QGroupBox(title, page);
    group->setObjectName(name);
    column->addWidget(group);
    return group;
}

/// The tight grid of a group's slider rows (label, scrollbar, edit, button).
QGridLayout *sliderGrid(QWidget *owner)
{
    auto *grid = owner ? new QGridLayout(owner) : new QGridLayout;
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(4);
    return grid;
}

QString oneDecimalSeconds(int tenths)
{
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char('s');
}

QString spinText(int tenths)
{
    return QString::fromStdString(app::formatGeneral(tenths / 10.0, 3)) + QLatin1Char('s');
}

}  // namespace

TEffectsPanel::TEffectsPanel(app::RoomContext &context, TEffectSlots &model, QMenu *effectMenu, QObject *parent)
    : QObject(parent), m_context(context), m_slots(model)
{
    setObjectName(QStringLiteral("TEffectsPanel"));
    QWidget *region = context.host.region(app::Region::EffectsPanel);
    m_group = new QGroupBox(QStringLiteral("Effect selection"), region);
    m_group->setObjectName(QStringLiteral("groupEffects"));
    // A narrow region: the panel's controls use a slightly smaller font.
    QFont compact = m_group->font();
    compact.setPointSizeF(compact.pointSizeF() * 0.9);
    m_group->setFont(compact);
    region->layout()->addWidget(m_group);
    auto *column = new QVBoxLayout(m_group);
    column->setSpacing(4);
    column->setContentsMargins(4, 4, 4, 4);
    buildTop(m_group);
    m_effectName->setPopUpMenu(effectMenu);

    m_tabs = new QTabWidget(m_group);
    m_tabs->setObjectName(QStringLiteral("tabEffectParameters"));
    m_tabs->setDocumentMode(true);
    m_maskPage = new QWidget;
    m_maskPage->setObjectName(QStringLiteral("tabMask"));
    m_pipPage = new QWidget;
    m_pipPage->setObjectName(QStringLiteral("tabPip"));
    m_borderPage = new QWidget;
    m_borderPage->setObjectName(QStringLiteral("tabBorder"));
    buildMask(m_maskPage);
    buildPip(m_pipPage);
    buildBorder(m_borderPage);
    m_tabs->addTab(m_maskPage, QStringLiteral("Mask"));
    m_tabs->addTab(m_pipPage, QStringLiteral("PiP"));
    m_tabs->addTab(m_borderPage, QStringLiteral("Border"));
    column->addWidget(m_tabs);

    auto *animations = new QHBoxLayout;
    animations->setSpacing(2);
    buildAnimation(true, m_group);
    buildAnimation(false, m_group);
    animations->addWidget(m_openGroup);
    animations->addWidget(m_closeGroup);
    column->addLayout(animations);
    column->addStretch(1);

    m_demoTimer = new QTimer(this);
    m_demoTimer->setObjectName(QStringLiteral("timerEffectDemo"));
    m_demoTimer->setInterval(kDemoIntervalMs);
    connect(m_demoTimer, &QTimer::timeout, this, &TEffectsPanel::demoTick);
    m_group->installEventFilter(this);

    redraw(1, kEffectCut);
}

// --- building -----------------------------------------------------------------------

void TEffectsPanel::buildTop(QWidget *host)
{
    auto *column = qobject_cast<QVBoxLayout *>(host->layout());
    auto *row = new QHBoxLayout;
    m_effectName = new TSmallCombo(host);
    m_effectName->setObjectName(QStringLiteral("Combo_Effect"));
    m_effectName->setAccessibleName(QStringLiteral("Effect selection"));
    connect(m_effectName, &TSmallCombo::activated, this, [this](int index) {
        if (index >= 0)
            emit typeChosen(std::uint32_t(index));
    });
    m_demoPicture = new QLabel(host);
    m_demoPicture->setObjectName(QStringLiteral("imageEffectDemo"));
    m_demoPicture->setFixedSize(kDemoShownSize, kDemoShownSize);
    m_demoPicture->setFrameShape(QFrame::NoFrame);
    m_demoPicture->setToolTip(QStringLiteral("Effect animation demo"));
    m_demoPicture->setAccessibleName(QStringLiteral("Effect animation demo"));
    row->addWidget(m_effectName);
    row->addStretch(1);
    row->addWidget(m_demoPicture);
    column->addLayout(row);

    m_durationRow = new QWidget(host);
    m_durationRow->setObjectName(QStringLiteral("rowDuration"));
    auto *grid = new QGridLayout(m_durationRow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    auto *caption = makeLabel(QStringLiteral("Time"), QStringLiteral("Label_EFFDUR"), m_durationRow);
    m_durationBar = new QScrollBar(Qt::Horizontal, m_durationRow);
    m_durationBar->setObjectName(QStringLiteral("ScrollBar_EFFDUR"));
    m_durationBar->setAccessibleName(QStringLiteral("Time"));
    m_durationBar->setRange(kDurationMin, kDurationMax);
    m_durationBar->setPageStep(kLargeStep);
    m_durationBar->setInvertedControls(false);
    m_durationBar->setMinimumWidth(60);
    m_durationEdit = makeEdit(QStringLiteral("Edit_EFFDUR"), QStringLiteral("Time value"), m_durationRow);
    caption->setBuddy(m_durationEdit);
    m_holding = makeToggle(QStringLiteral("Holding"), QStringLiteral("buttonHolding"), m_durationRow);
    auto *low = makeLabel(QStringLiteral("0.5s"), QStringLiteral("labelDurationMin"), m_durationRow);
    auto *high = makeLabel(QStringLiteral("25s"), QStringLiteral("labelDurationMax"), m_durationRow);
    QFont small = low->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    low->setFont(small);
    high->setFont(small);
    grid->addWidget(caption, 0, 0, 2, 1);
    grid->addWidget(m_durationBar, 0, 1, 1, 2);
    grid->addWidget(low, 1, 1, Qt::AlignLeft);
    grid->addWidget(high, 1, 2, Qt::AlignRight);
    grid->addWidget(m_durationEdit, 0, 3, 2, 1);
    grid->addWidget(m_holding, 0, 4, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    column->addWidget(m_durationRow);

    connect(m_durationBar, &QAbstractSlider::valueChanged, this,
            [this](int v) { m_durationEdit->setText(QString::fromStdString(durationText(std::uint32_t(v)))); });
    connect(m_durationBar, &QAbstractSlider::actionTriggered, this,
            [this](int) { durationScrolled(m_durationBar->sliderPosition()); });
    connect(m_durationEdit, &QLineEdit::returnPressed, this, &TEffectsPanel::durationEntered);
    connect(m_holding, &QPushButton::clicked, this, &TEffectsPanel::holdingClicked);
}

TSlotSlider *TEffectsPanel::addSlotRow(QWidget *host, QGridLayout *grid, int row, const char *name, Reg reg,
                                       const QString &caption)
{
    const QString stem = QLatin1String(name);
    auto *label = makeLabel(caption, QStringLiteral("Label_%1").arg(stem), host);
    auto *bar = new QScrollBar(Qt::Horizontal, host);
    bar->setObjectName(QStringLiteral("ScrollBar_%1").arg(stem));
    bar->setAccessibleName(caption);
    bar->setMinimumWidth(50);
    auto *edit = makeEdit(QStringLiteral("Edit_%1").arg(stem), caption + QStringLiteral(" value"), host);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(edit, row, 2);
    auto *slider = new TSlotSlider(m_context.hub, m_context.prompter, SlotSliderRow{name, reg, caption, false}, bar,
                                   edit, this);
    bar->setPageStep(kLargeStep);
    slider->storeInSlot = [this, reg](int v) { m_slots.store(reg, std::uint32_t(v)); };
    slider->maySend = [this] { return m_slots.maySend(); };
    if (idx(reg) >= idx(Reg::EFFPA) && idx(reg) <= idx(Reg::EFFPH)) {
        m_sliders[maskPipIndex(reg)] = slider;
        m_sliderLabels[maskPipIndex(reg)] = label;
    }
    return slider;
}

void TEffectsPanel::buildMask(QWidget *page)
{
    m_maskGroup = pageGroup(page, QStringLiteral("Mask"), QStringLiteral("groupMask"));
    auto *column = qobject_cast<QVBoxLayout *>(page->layout());
    QGridLayout *grid = sliderGrid(m_maskGroup);
    addSlotRow(m_maskGroup, grid, 0, "EFFPA", Reg::EFFPA, QStringLiteral("Horizontal position"));
    addSlotRow(m_maskGroup, grid, 1, "EFFPB", Reg::EFFPB, QStringLiteral("Vertical position"));
    addSlotRow(m_maskGroup, grid, 2, "EFFPC", Reg::EFFPC, QStringLiteral("Horizontal Size"));
    addSlotRow(m_maskGroup, grid, 3, "EFFPD", Reg::EFFPD, QStringLiteral("Vertical Size"));
    m_oneToOneH = makeToggle(QStringLiteral("1:1"), QStringLiteral("buttonOneToOneH"), m_maskGroup);
    m_oneToOneH->setToolTip(QStringLiteral("Horizontal size 1:1"));
    m_oneToOneV = makeToggle(QStringLiteral("1:1"), QStringLiteral("buttonOneToOneV"), m_maskGroup);
    m_oneToOneV->setToolTip(QStringLiteral("Vertical size 1:1"));
    m_sizeLink = makeToggle(QStringLiteral("Link"), QStringLiteral("buttonSizeLink"), m_maskGroup);
    m_sizeLink->setToolTip(QStringLiteral("Link the horizontal and vertical sizes"));
    for (QPushButton *b : {m_oneToOneH, m_oneToOneV, m_sizeLink})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Link")) + 16);
    grid->addWidget(m_oneToOneH, 2, 3);
    grid->addWidget(m_oneToOneV, 3, 3);
    grid->addWidget(m_sizeLink, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    connect(m_oneToOneH, &QPushButton::clicked, this, [this](bool on) { oneToOneClicked(true, on); });
    connect(m_oneToOneV, &QPushButton::clicked, this, [this](bool on) { oneToOneClicked(false, on); });
    connect(m_sizeLink, &QPushButton::clicked, this, &TEffectsPanel::sizeLinkClicked);
    slider(Reg::EFFPC)->afterUserValue = [this](int v) { maskSizeMoved(true, v); };
    slider(Reg::EFFPD)->afterUserValue = [this](int v) { maskSizeMoved(false, v); };

    // The intensity of a title is its PiP horizontal position, sent at once.
    auto *intensityRow = new QWidget(page);
    intensityRow->setObjectName(QStringLiteral("rowIntensity"));
    auto *grid2 = new QGridLayout(intensityRow);
    grid2->setContentsMargins(4, 0, 4, 0);
    grid2->setHorizontalSpacing(4);
    m_intensity = addSlotRow(intensityRow, grid2, 0, "Intensity", Reg::EFFPE, QStringLiteral("Intensity"));
    m_intensity->maySend = [] { return true; };
    m_intensityLabel = intensityRow->findChild<QLabel *>(QStringLiteral("Label_Intensity"));
    grid2->setColumnStretch(1, 1);
    column->addWidget(intensityRow);
    column->addStretch(1);
}

void TEffectsPanel::buildPip(QWidget *page)
{
    m_pipGroup = pageGroup(page, QStringLiteral("PiP"), QStringLiteral("groupPip"));
    qobject_cast<QVBoxLayout *>(page->layout())->setStretchFactor(m_pipGroup, 1);
    auto *layout = new QVBoxLayout(m_pipGroup);
    layout->setContentsMargins(4, 2, 4, 2);
    QGridLayout *grid = sliderGrid(nullptr);
    addSlotRow(m_pipGroup, grid, 0, "EFFPE", Reg::EFFPE, QStringLiteral("Horizontal position"));
    addSlotRow(m_pipGroup, grid, 1, "EFFPF", Reg::EFFPF, QStringLiteral("Vertical position"));
    addSlotRow(m_pipGroup, grid, 2, "EFFPG", Reg::EFFPG, QStringLiteral("Horizontal size"));
    addSlotRow(m_pipGroup, grid, 3, "EFFPH", Reg::EFFPH, QStringLiteral("Vertical size"));
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    m_framingHost = new QFrame(m_pipGroup);
    m_framingHost->setObjectName(QStringLiteral("hostPipFraming"));
    m_framingHost->setFrameShape(QFrame::StyledPanel);
    m_framingHost->setMinimumSize(200, 120);
    layout->addWidget(m_framingHost, 1, Qt::AlignHCenter);
}

void TEffectsPanel::buildBorder(QWidget *page)
{
    m_borderGroup = pageGroup(page, QStringLiteral("Border"), QStringLiteral("groupBorder"));
    m_borderGroup->setFlat(true);
    QGridLayout *grid = sliderGrid(m_borderGroup);
    grid->setContentsMargins(2, 2, 2, 2);
    const char *items[] = {"Without", "Shadow", "Smooth", "Edge"};
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *choice = new QButtonGroup(m_borderGroup);
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(items[i]), m_borderGroup);
        r->setObjectName(QStringLiteral("radioBorder%1").arg(QLatin1String(items[i])));
        displayOnly(r);
        choice->addButton(r, i);
        row->addWidget(r);
        m_borderItems[std::size_t(i)] = r;
    }
    grid->addLayout(row, 0, 0, 1, 3);
    const char *stems[] = {"EFFPI", "EFFPJ", "ShadowColor"};
    for (int i = 0; i < 3; ++i) {
        const QString stem = QLatin1String(stems[i]);
        auto *label = makeLabel(QStringLiteral("..."), QStringLiteral("Label_%1").arg(stem), m_borderGroup);
        auto *bar = new QScrollBar(Qt::Horizontal, m_borderGroup);
        bar->setObjectName(QStringLiteral("ScrollBar_%1").arg(stem));
        bar->setAccessibleName(i == 0 ? QStringLiteral("Border size")
                                      : i == 1 ? QStringLiteral("Border intensity or color")
                                               : QStringLiteral("Shadow color"));
        bar->setRange(0, 255);
        displayOnly(bar);
        auto *edit = makeEdit(QStringLiteral("Edit_%1").arg(stem), bar->accessibleName() + QStringLiteral(" value"),
                              m_borderGroup);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QAbstractSlider::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
        edit->setText(QStringLiteral("0"));
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(bar, i + 1, 1);
        grid->addWidget(edit, i + 1, 2);
        m_borderLabels[std::size_t(i)] = label;
        m_borderBars[std::size_t(i)] = bar;
        m_borderEdits[std::size_t(i)] = edit;
    }
    m_smooth = new QCheckBox(QStringLiteral("Smooth"), m_borderGroup);
    m_smooth->setObjectName(QStringLiteral("checkSmooth"));
    displayOnly(m_smooth);
    grid->addWidget(m_smooth, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    qobject_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    showBorderOption(0);
}

void TEffectsPanel::buildAnimation(bool opening, QWidget *host)
{
    auto *group = new QGroupBox(opening ? QStringLiteral("Opening Effect") : QStringLiteral("Closing Effect"), host);
    group->setObjectName(opening ? QStringLiteral("groupOpening") : QStringLiteral("groupClosing"));
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(2);
    auto *choice = new QButtonGroup(group);
    std::array<QRadioButton *, 2> &items = opening ? m_openItems : m_closeItems;
    for (std::uint32_t v = 0; v < 2; ++v) {
        const QString caption = opening ? (v == 0 ? QStringLiteral("Cut In") : QStringLiteral("Fade In"))
                                        : (v == 0 ? QStringLiteral("Cut Out") : QStringLiteral("Fade Out"));
        auto *r = new QRadioButton(caption, group);
        r->setObjectName(QStringLiteral("radio") + QString(caption).remove(QLatin1Char(' ')));
        choice->addButton(r, int(v));
        connect(r, &QRadioButton::clicked, this, [this, opening, v] { animationClicked(opening, v); });
        grid->addWidget(r, int(v), 0);
        items[v] = r;
    }
    auto *duration = new QWidget(group);
    duration->setObjectName(opening ? QStringLiteral("rowOpeningDuration") : QStringLiteral("rowClosingDuration"));
    auto *row = new QGridLayout(duration);
    row->setContentsMargins(0, 0, 0, 0);
    row->setHorizontalSpacing(4);
    row->setVerticalSpacing(0);
    const QString caption = opening ? QStringLiteral("Opening Duration") : QStringLiteral("Closing Duration");
    auto *label = makeLabel(caption, opening ? QStringLiteral("labelOpeningDuration")
                                             : QStringLiteral("labelClosingDuration"), duration);
    auto *spin = new QSpinBox(duration);
    spin->setObjectName(opening ? QStringLiteral("Spin_EFFOPNDUR") : QStringLiteral("Spin_EFFCLSDUR"));
    spin->setAccessibleName(caption);
    spin->setRange(0, 255);
    spin->setMaximumWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 26);
    auto *edit = makeEdit(opening ? QStringLiteral("Edit_EFFOPNDUR") : QStringLiteral("Edit_EFFCLSDUR"),
                          caption + QStringLiteral(" value"), duration);
    edit->setToolTip(QStringLiteral("Press enter to validate"));
    label->setBuddy(spin);
    row->addWidget(label, 0, 0, 1, 2);
    row->addWidget(spin, 1, 0);
    row->addWidget(edit, 1, 1);
    grid->addWidget(duration, 2, 0);
    spin->installEventFilter(this);
    edit->installEventFilter(this);
    connect(spin, &QSpinBox::valueChanged, this, [this, opening](int v) { animationSpinChanged(opening, v); });
    connect(edit, &QLineEdit::returnPressed, this, [this, opening] { animationEntered(opening); });
    edit->setText(spinText(spin->value()));
    if (opening) {
        m_openGroup = group;
        m_openDuration = duration;
        m_openSpin = spin;
        m_openEdit = edit;
    } else {
        m_closeGroup = group;
        m_closeSpin = spin;
        m_closeEdit = edit;
    }
}

// --- lookups ---------------------------------------------------------------------------

TSlotSlider *TEffectsPanel::slider(Reg reg) const
{
    if (idx(reg) < idx(Reg::EFFPA) || idx(reg) > idx(Reg::EFFPH))
        return nullptr;
    return m_sliders[maskPipIndex(reg)];
}

QRadioButton *TEffectsPanel::animationButton(bool opening, std::uint32_t value) const
{
    return value > 1 ? nullptr : (opening ? m_openItems : m_closeItems)[value];
}

QGroupBox *TEffectsPanel::group(const char *objectName) const
{
    return m_group->findChild<QGroupBox *>(QLatin1String(objectName));
}

// --- redraw -------------------------------------------------------------------------------

void TEffectsPanel::redraw(int slot, std::uint32_t type)
{
    m_redrawing = true;
    m_shownSlot = slot;
    m_shownType = type;
    showType(type);
    const EffectSlot &s = m_slots.slot(slot);
    const bool title = type == kEffectTitle;
    const bool pip = type == kEffectPip;
    const bool window = title || pip;

    // 2. The groups of the type.
    m_durationRow->setVisible(hasDuration(type));
    m_holding->setVisible(window);
    auto showRow = [this](Reg reg, bool shown) {
        m_sliders[maskPipIndex(reg)]->scrollBar()->setVisible(shown);
        m_sliders[maskPipIndex(reg)]->edit()->setVisible(shown);
        m_sliderLabels[maskPipIndex(reg)]->setVisible(shown);
    };
    showRow(Reg::EFFPA, pip);
    showRow(Reg::EFFPB, window);
    showRow(Reg::EFFPC, pip);
    showRow(Reg::EFFPD, window);
    m_oneToOneH->setVisible(pip);
    m_sizeLink->setVisible(pip);
    m_oneToOneV->setVisible(window);
    m_maskGroup->setVisible(window);
    m_intensity->scrollBar()->parentWidget()->setVisible(title);
    m_tabs->setTabVisible(m_tabs->indexOf(m_maskPage), window);
    m_tabs->setTabVisible(m_tabs->indexOf(m_pipPage), pip);
    m_tabs->setTabVisible(m_tabs->indexOf(m_borderPage), pip);
    m_tabs->setVisible(window);
    m_closeGroup->setVisible(window);
    m_openDuration->setVisible(window);

    // 3. The animations the type offers.
    for (std::uint32_t v = 0; v < 2; ++v) {
        m_openItems[v]->setEnabled(animationOffered(type, v));
        m_closeItems[v]->setEnabled(animationOffered(type, v));
    }

    // 4. The sliders.
    m_durationBar->setValue(int(s.get(Reg::EFFDUR)));
    for (Reg r : kMaskPipRegs)
        m_sliders[maskPipIndex(r)]->showValue(int(s.get(r)));
    m_intensity->showValue(int(s.get(Reg::EFFPE)));
    m_borderBars[0]->setValue(int(s.get(Reg::EFFPI)));
    m_borderBars[1]->setValue(int(s.get(Reg::EFFPJ)));
    m_borderBars[2]->setValue(0);

    // 5. The opening and closing; one the type does not offer falls back.
    for (Reg reg : {Reg::EFFOPEN, Reg::EFFCLOSE}) {
        const bool opening = reg == Reg::EFFOPEN;
        std::uint32_t value = std::min<std::uint32_t>(s.get(reg), 1);
        if (!animationOffered(type, value)) {
            value = fallbackAnimation(type);
            m_slots.edit(slot, reg, value);
        }
        animationButton(opening, value)->setChecked(true);
    }

    // 6. The durations, without sending.
    m_openSpin->setValue(int(s.get(Reg::EFFOPNDUR)));
    m_closeSpin->setValue(int(s.get(Reg::EFFCLSDUR)));
    m_openEdit->setText(spinText(m_openSpin->value()));
    m_closeEdit->setText(spinText(m_closeSpin->value()));

    // 7. Holding.
    m_holding->setChecked(s.get(Reg::EFFDUR) == TEffectSlots::kHolding);
    if (m_holding->isChecked())
        m_durationEdit->setText(QString::fromStdString(durationText(TEffectSlots::kHolding)));
    refreshDurationEnabling();

    // 8. The 1:1 buttons show a size of 0; the edit keeps the size put aside.
    for (bool horizontal : {true, false}) {
        const Reg reg = horizontal ? Reg::EFFPC : Reg::EFFPD;
        const bool atOneToOne = s.get(reg) == 0;
        oneToOne(horizontal)->setChecked(atOneToOne);
        if (atOneToOne)
            m_sliders[maskPipIndex(reg)]->showValue(int(horizontal ? s.savedMaskHSize : s.savedMaskVSize));
    }
    refreshMaskSizeEnabling();
    emit redrawn(slot, type);
    m_redrawing = false;
}

void TEffectsPanel::showType(std::uint32_t type)
{
    m_effectName->setItemIndex(int(type));
}

void TEffectsPanel::moveSlider(Reg reg, std::uint32_t value)
{
    if (TSlotSlider *s = slider(reg)) {
        const bool oneToOneSize = (reg == Reg::EFFPC && m_oneToOneH->isChecked()) ||
                                  (reg == Reg::EFFPD && m_oneToOneV->isChecked());
        if (!oneToOneSize)
            s->showValue(int(value));
    }
    if (reg == Reg::EFFPE)
        m_intensity->showValue(int(value));
}

void TEffectsPanel::showBorderOption(std::uint32_t option)
{
    struct Row {
        const char *size;
        const char *second;
        const char *shadow;
        bool smooth;
    };
    static const Row rows[] = {{nullptr, nullptr, nullptr, false},
                               {"Shadow size", "Shadow intensity", "Shadow color", false},
                               {"Smooth size", nullptr, nullptr, false},
                               {"Edge size", "Edge color", nullptr, true}};
    if (option > 3)
        return;
    const Row &r = rows[option];
    m_borderItems[option]->setChecked(true);
    const char *texts[] = {r.size, r.second, r.shadow};
    for (std::size_t i = 0; i < 3; ++i) {
        const bool on = texts[i] != nullptr;
        m_borderLabels[i]->setText(on ? QString::fromLatin1(texts[i]) : QStringLiteral("..."));
        m_borderLabels[i]->setEnabled(on);
        m_borderBars[i]->setEnabled(on);
        m_borderEdits[i]->setEnabled(on);
    }
    m_smooth->setChecked(false);
    m_smooth->setEnabled(r.smooth);
}

void TEffectsPanel::setRunningLock(bool locked)
{
    m_locked = locked;
    m_holding->setEnabled(!locked);
    m_effectName->setEnabled(!locked);
    refreshDurationEnabling();
}

void TEffectsPanel::enableAnimations()
{
    m_openGroup->setEnabled(true);
    m_closeGroup->setEnabled(true);
}

void TEffectsPanel::applyModel(int model)
{
    m_effectName->setVisible(app::modelFeatures(model).effectList);
}

// --- duration and holding --------------------------------------------------------------------

void TEffectsPanel::refreshDurationEnabling()
{
    // Held, the duration stays adjustable only for a fade.
    const bool enabled = !m_locked && (!m_holding->isChecked() || m_shownType == kEffectFade);
    m_durationBar->setEnabled(enabled);
    m_durationEdit->setEnabled(enabled);
}

void TEffectsPanel::durationScrolled(int position)
{
    m_slots.edit(Reg::EFFDUR, std::uint32_t(position));
}

void TEffectsPanel::durationEntered()
{
    const QString text = m_durationEdit->text();
    const SecondsEntry entry = readSecondsEntry(text.toStdString());
    if (entry.kind != SecondsEntry::Tenths) {
        m_context.prompter.tell(QString::fromStdString(entry.message), app::MessagePrompter::Kind::Error);
        return;
    }
    if (entry.tenths < kDurationMin || entry.tenths > kDurationMax) {
        // Refused: the device's own value goes out again, if it ever reported
        // one, and the edit shows the slot's.
        if (m_slots.maySend() && m_context.driver.Reported(Reg::EFFDUR))
            m_context.driver.setEFFDUR(m_context.driver.EFFDUR());
        m_durationEdit->setText(
            QString::fromStdString(durationText(m_slots.slot(m_slots.currentSlot()).get(Reg::EFFDUR))));
        return;
    }
    m_durationBar->setValue(entry.tenths);
    m_durationEdit->setText(QString::fromStdString(durationText(std::uint32_t(entry.tenths))));
    m_slots.edit(Reg::EFFDUR, std::uint32_t(entry.tenths));
}

void TEffectsPanel::holdingClicked(bool pressed)
{
    m_slots.setHolding(pressed);
    if (!pressed)
        m_durationBar->setValue(int(m_slots.slot(m_slots.currentSlot()).get(Reg::EFFDUR)));
    refreshDurationEnabling();
}

// --- mask sizes ------------------------------------------------------------------------------------

void TEffectsPanel::refreshMaskSizeEnabling()
{
    for (bool horizontal : {true, false}) {
        TSlotSlider *s = slider(horizontal ? Reg::EFFPC : Reg::EFFPD);
        const bool free = !oneToOne(horizontal)->isChecked();
        s->scrollBar()->setEnabled(free);
        s->edit()->setEnabled(free);
        oneToOne(horizontal)->setEnabled(!m_sizeLink->isChecked());
    }
}

void TEffectsPanel::oneToOneClicked(bool horizontal, bool pressed)
{
    m_slots.setOneToOne(horizontal, pressed);
    if (!pressed) {
        const Reg reg = horizontal ? Reg::EFFPC : Reg::EFFPD;
        slider(reg)->showValue(int(m_slots.slot(m_slots.currentSlot()).get(reg)));
    }
    refreshMaskSizeEnabling();
}

void TEffectsPanel::sizeLinkClicked(bool pressed)
{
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

void TEffectsPanel::maskSizeMoved(bool horizontal, int value)
{
    if (!m_sizeLink->isChecked())
        return;
    const Reg other = horizontal ? Reg::EFFPD : Reg::EFFPC;
    m_slots.edit(other, std::uint32_t(value));
    slider(other)->showValue(value);
}

// --- opening and closing ---------------------------------------------------------------------------

void TEffectsPanel::animationClicked(bool opening, std::uint32_t value)
{
    const Reg reg = opening ? Reg::EFFOPEN : Reg::EFFCLOSE;
    if (m_redrawing)
        m_slots.store(reg, value);
    else
        m_slots.edit(reg, value);
    emit animationChosen();
}

void TEffectsPanel::animationSpinChanged(bool opening, int value)
{
    (opening ? m_openEdit : m_closeEdit)->setText(spinText(value));
    if (m_redrawing)
        return;
    const Reg reg = opening ? Reg::EFFOPNDUR : Reg::EFFCLSDUR;
    if (std::uint32_t(value) != m_context.driver.ReadVar(reg))
        m_slots.edit(reg, std::uint32_t(value));
}

void TEffectsPanel::animationEntered(bool opening)
{
    QLineEdit *edit = animationEdit(opening);
    QSpinBox *spin = animationSpin(opening);
    const SecondsEntry entry = readSecondsEntry(edit->text().toStdString());
    if (entry.kind != SecondsEntry::Tenths) {
        m_context.prompter.tell(QString::fromStdString(entry.message), app::MessagePrompter::Kind::Error);
        return;
    }
    if (entry.tenths > spin->maximum()) {
        edit->setText(oneDecimalSeconds(spin->value()));
        return;
    }
    spin->setValue(entry.tenths);
    edit->setText(spinText(entry.tenths));
}

bool TEffectsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_group) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, &TEffectsPanel::updateDemoTimer);
        return false;
    }
    for (bool opening : {true, false}) {
        QSpinBox *spin = animationSpin(opening);
        QLineEdit *edit = animationEdit(opening);
        if (watched == spin && event->type() == QEvent::KeyPress) {
            // Typing goes to the edit beside the spin box; the arrows stay with the spin box.
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return false;
            default:
                break;
            }
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           ushort(key->count()));
            QCoreApplication::sendEvent(edit, &copy);
            return true;
        }
        if (watched == edit && event->type() == QEvent::MouseButtonPress) {
            spin->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- the demo ------------------------------------------------------------------------------------------

QString TEffectsPanel::demoStripPath()
{
    const QString name = QString::fromLatin1(kDemoFileName);
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    const QString data = app::dataFilePath(name);
    return QFileInfo::exists(data) ? data : QString();
}

QVector<QPixmap> TEffectsPanel::loadDemoStrip(const QString &path)
{
    QVector<QPixmap> frames;
    if (path.isEmpty())
        return frames;
    const QImage strip(path);
    if (strip.isNull() || strip.height() < kDemoFrameSize)
        return frames;
    for (int x = 0; x + kDemoFrameSize <= strip.width(); x += kDemoFrameSize)
        frames.push_back(QPixmap::fromImage(strip.copy(x, 0, kDemoFrameSize, kDemoFrameSize)
                                                .scaled(kDemoShownSize, kDemoShownSize, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation)));
    return frames;
}

void TEffectsPanel::setDemoStrip(QVector<QPixmap> frames)
{
    m_demoFrames = std::move(frames);
    m_shownFrame = -1;
    if (m_demoFrames.isEmpty())
        m_demoPicture->clear();
    updateDemoTimer();
}

void TEffectsPanel::setDemoAnimations(std::uint32_t opening, std::uint32_t closing)
{
    m_demo.setAnimations(opening, closing);
}

void TEffectsPanel::demoTick()
{
    showDemoFrame(m_demo.tick(int(m_demoFrames.size())));
}

void TEffectsPanel::showDemoFrame(int frame)
{
    // A cut holds one frame for a whole phase: nothing to repaint then.
    if (frame < 0 || frame >= m_demoFrames.size() || frame == m_shownFrame)
        return;
    m_shownFrame = frame;
    m_demoPicture->setPixmap(m_demoFrames.at(frame));
}

void TEffectsPanel::updateDemoTimer()
{
    // The timer wakes the program only while there is something to show.
    const bool run = !m_demoFrames.isEmpty() && m_group->isVisible();
    if (run && !m_demoTimer->isActive())
        m_demoTimer->start();
    else if (!run)
        m_demoTimer->stop();
}

}  // namespace varnel::picture
