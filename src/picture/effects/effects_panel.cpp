/*
 * Builds and drives the effect-slot editing panel inside one group box, with the effect name box,
 * the duration row with its holding toggle, three parameter tabs, the opening and closing
 * animation groups and a small demo picture. redraw() is the one way a slot gets shown: it raises
 * m_redrawing, picks which rows and tabs show from the type, pushes the slot's values into every
 * part and lowers the flag only after emitting redrawn. The parts can therefore tell their own
 * updates from operator edits. Operator changes to the duration and holding go into m_slots. The
 * demo timer steps a strip of pictures through m_demo and runs only while frames exist and the
 * group is visible.
 */
#include "picture/effects/effects_panel.h"

#include "core/model/model_catalogue.h"
#include "core/settings/data_folder.h"
#include "picture/effects/effect_animations.h"
#include "picture/effects/effect_border_tab.h"
#include "picture/effects/effect_mask_tab.h"
#include "picture/effects/effect_pip_tab.h"
#include "picture/effects/effect_text.h"
#include "picture/effects/effects_panel_parts.h"
#include "widgets/binding/register_slider.h"
#include "widgets/controls/named_widgets.h"
#include "widgets/controls/small_combo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel::picture {

namespace {

// 0.5 s to 25 s, on the slider and typed alike: 255 is holding, which only
// the "Holding" button gives, and 251..254 are neither.
constexpr int kDurationMin = 5;
// The same bounds set the scrollbar's range in buildTop and refuse typed values in
// durationEntered, so a holding value can never be entered through the duration row itself.
constexpr int kDurationMax = 250;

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
    // buildTop finds its column through m_group's layout, so the QVBoxLayout above must already be
    // installed; it also creates m_effectName, which the next line needs.
    buildTop(m_group);
    m_effectName->setPopUpMenu(effectMenu);

    // Each tab builds and redraws its own part; the panel chooses which show.
    m_tabs = new QTabWidget(m_group);
    m_tabs->setObjectName(QStringLiteral("tabEffectParameters"));
    m_tabs->setDocumentMode(true);
    // The tabs are made without a parent; addTab below reparents them into m_tabs.
    m_maskTab = new TEffectMaskTab(context, model);
    m_pipTab = new TEffectPipTab(context, model);
    m_borderTab = new TEffectBorderTab;
    m_tabs->addTab(m_maskTab, QStringLiteral("Mask"));
    m_tabs->addTab(m_pipTab, QStringLiteral("PiP"));
    m_tabs->addTab(m_borderTab, QStringLiteral("Border"));
    column->addWidget(m_tabs);

    m_animations = new TEffectAnimations(context, model, m_group, this);
    // The animation groups ask the panel whether a redraw is under way, so the values redraw()
    // sets in them are not taken as operator choices.
    m_animations->redrawing = [this] { return m_redrawing; };
    connect(m_animations, &TEffectAnimations::chosen, this, &TEffectsPanel::animationChosen);
    auto *animations = new QHBoxLayout;
    animations->setSpacing(2);
    animations->addWidget(m_animations->group(true));
    animations->addWidget(m_animations->group(false));
    column->addLayout(animations);
    column->addStretch(1);

    m_demoTimer = new QTimer(this);
    m_demoTimer->setObjectName(QStringLiteral("timerEffectDemo"));
    m_demoTimer->setInterval(kDemoIntervalMs);
    connect(m_demoTimer, &QTimer::timeout, this, &TEffectsPanel::demoTick);
    // Show and Hide of the group box start and stop the demo timer through eventFilter.
    m_group->installEventFilter(this);

    // Slot 1 as a cut matches the defaults of m_shownSlot and m_shownType, so the panel is
    // consistent before the keys ask for anything.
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
    // The combo index is used directly as the effect type, the same mapping showType uses in
    // reverse; a negative index means no item and is dropped.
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
    auto *caption = app::namedLabel(QStringLiteral("Time"), QStringLiteral("Label_EFFDUR"), m_durationRow);
    m_durationBar = new QScrollBar(Qt::Horizontal, m_durationRow);
    m_durationBar->setObjectName(QStringLiteral("ScrollBar_EFFDUR"));
    m_durationBar->setAccessibleName(QStringLiteral("Time"));
    m_durationBar->setRange(kDurationMin, kDurationMax);
    m_durationBar->setPageStep(kEffectsLargeStep);
    m_durationBar->setInvertedControls(false);
    m_durationBar->setMinimumWidth(60);
    m_durationEdit = makeEffectsEdit(QStringLiteral("Edit_EFFDUR"), QStringLiteral("Time value"), m_durationRow);
    caption->setBuddy(m_durationEdit);
    m_holding = makeEffectsToggle(QStringLiteral("Holding"), QStringLiteral("buttonHolding"), m_durationRow);
    auto *low = app::namedLabel(QStringLiteral("0.5s"), QStringLiteral("labelDurationMin"), m_durationRow);
    auto *high = app::namedLabel(QStringLiteral("25s"), QStringLiteral("labelDurationMax"), m_durationRow);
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

    // valueChanged also fires on programmatic setValue, so the edit follows redraw and
    // durationEntered; only actionTriggered, a user action, writes into the slot.
    connect(m_durationBar, &QAbstractSlider::valueChanged, this,
            [this](int v) { m_durationEdit->setText(QString::fromStdString(durationText(std::uint32_t(v)))); });
    // actionTriggered comes before the value is updated, so the new position is read from
    // sliderPosition() rather than value().
    connect(m_durationBar, &QAbstractSlider::actionTriggered, this,
            [this](int) { durationScrolled(m_durationBar->sliderPosition()); });
    connect(m_durationEdit, &QLineEdit::returnPressed, this, &TEffectsPanel::durationEntered);
    connect(m_holding, &QPushButton::clicked, this, &TEffectsPanel::holdingClicked);
}

// --- lookups ---------------------------------------------------------------------------

TSlotSlider *TEffectsPanel::slider(Reg reg) const
{
    // The mask tab is searched first: a register both tabs know resolves to the mask tab's slider.
    if (TSlotSlider *s = m_maskTab->slider(reg))
        return s;
    return m_pipTab->slider(reg);
}

TSlotSlider *TEffectsPanel::intensity() const
{
    return m_maskTab->intensity();
}

QPushButton *TEffectsPanel::sizeLink() const
{
    return m_maskTab->sizeLink();
}

QPushButton *TEffectsPanel::oneToOne(bool horizontal) const
{
    return m_maskTab->oneToOne(horizontal);
}

QFrame *TEffectsPanel::framingHost() const
{
    return m_pipTab->framingHost();
}

QRadioButton *TEffectsPanel::animationButton(bool opening, std::uint32_t value) const
{
    return m_animations->button(opening, value);
}

QSpinBox *TEffectsPanel::animationSpin(bool opening) const
{
    return m_animations->spin(opening);
}

QLineEdit *TEffectsPanel::animationEdit(bool opening) const
{
    return m_animations->edit(opening);
}

QGroupBox *TEffectsPanel::group(const char *objectName) const
{
    // findChild searches all descendants of the group box and yields the first match, or null when
    // no group box has that name.
    return m_group->findChild<QGroupBox *>(QLatin1String(objectName));
}

// --- redraw -------------------------------------------------------------------------------

void TEffectsPanel::redraw(int slot, std::uint32_t type)
{
    // Set first and cleared last, so every change below, including the redrawn signal's handlers,
    // runs with redrawing() true.
    m_redrawing = true;
    m_shownSlot = slot;
    m_shownType = type;
    showType(type);
    const EffectSlot &s = m_slots.slot(slot);
    const bool pip = type == kEffectPip;
    const bool window = type == kEffectTitle || pip;

    // The rows and tabs of the type.
    m_durationRow->setVisible(hasDuration(type));
    m_holding->setVisible(window);
    m_tabs->setTabVisible(m_tabs->indexOf(m_maskTab), window);
    m_tabs->setTabVisible(m_tabs->indexOf(m_pipTab), pip);
    m_tabs->setTabVisible(m_tabs->indexOf(m_borderTab), pip);
    // For a title only the Mask tab shows; for a PiP all three do; for any other type the whole
    // tab widget hides.
    m_tabs->setVisible(window);

    // Each part shows the slot; only a fallback animation goes into it.
    m_durationBar->setValue(int(s.get(Reg::EFFDUR)));
    m_maskTab->redraw(s, type);
    m_pipTab->redraw(s);
    m_borderTab->redraw(s);
    m_animations->redraw(slot, s, type);

    // Holding.
    m_holding->setChecked(s.get(Reg::EFFDUR) == TEffectSlots::kHolding);
    if (m_holding->isChecked())
        m_durationEdit->setText(QString::fromStdString(durationText(TEffectSlots::kHolding)));
    // Runs after the holding button is set, since whether the duration stays adjustable depends on
    // that check state.
    refreshDurationEnabling();
    emit redrawn(slot, type);
    m_redrawing = false;
}

void TEffectsPanel::showType(std::uint32_t type)
{
    // The effect type is taken as the combo index, the inverse of the activated handler in
    // buildTop.
    m_effectName->setItemIndex(int(type));
}

void TEffectsPanel::moveSlider(Reg reg, std::uint32_t value)
{
    m_pipTab->moveSlider(reg, value);
    m_maskTab->moveSlider(reg, value);
}

void TEffectsPanel::showBorderOption(std::uint32_t option)
{
    m_borderTab->showBorderOption(option);
}

void TEffectsPanel::setRunningLock(bool locked)
{
    // Kept for refreshDurationEnabling, which must also respect the lock when holding or the type
    // later changes.
    m_locked = locked;
    m_holding->setEnabled(!locked);
    m_effectName->setEnabled(!locked);
    refreshDurationEnabling();
}

void TEffectsPanel::enableAnimations()
{
    m_animations->enable();
}

void TEffectsPanel::applyModel(int model)
{
    // Models whose features lack an effect list hide the effect name box.
    m_effectName->setVisible(app::modelFeatures(model).effectList);
}

// --- duration and holding --------------------------------------------------------------------

void TEffectsPanel::refreshDurationEnabling()
{
    // Held, the duration stays adjustable only for a fade.
    const bool enabled = !m_locked && (!m_holding->isChecked() || m_shownType == kEffectFade);
    // E.g. unlocked and held with a fade shown: enabled; held with a PiP shown: disabled; locked:
    // always disabled.
    m_durationBar->setEnabled(enabled);
    m_durationEdit->setEnabled(enabled);
}

void TEffectsPanel::durationScrolled(int position)
{
    // The position is the duration in tenths of a second, the same unit the slot register holds.
    m_slots.edit(Reg::EFFDUR, std::uint32_t(position));
}

void TEffectsPanel::durationEntered()
{
    const QString text = m_durationEdit->text();
    const SecondsEntry entry = readSecondsEntry(text.toStdString());
    // Unparsable text shows the parser's message and leaves the edit as typed, with nothing
    // written to the slot.
    if (entry.kind != SecondsEntry::Tenths) {
        m_context.prompter.tell(QString::fromStdString(entry.message), app::MessagePrompter::Kind::Error);
        return;
    }
    // E.g. an entry of 3 tenths is below 5 and is refused, as is 251 or more.
    if (entry.tenths < kDurationMin || entry.tenths > kDurationMax) {
        // Refused: the device's own value goes out again, if it ever reported
        // one, and the edit shows the slot's.
        if (m_slots.maySend() && m_context.driver.Reported(Reg::EFFDUR))
            m_context.driver.setEFFDUR(m_context.driver.EFFDUR());
        m_durationEdit->setText(
            QString::fromStdString(durationText(m_slots.slot(m_slots.currentSlot()).get(Reg::EFFDUR))));
        return;
    }
    // Bar, text and slot are set in this order; the bar's setValue raises no actionTriggered, so
    // the slot is written only once, on the last line.
    m_durationBar->setValue(entry.tenths);
    m_durationEdit->setText(QString::fromStdString(durationText(std::uint32_t(entry.tenths))));
    m_slots.edit(Reg::EFFDUR, std::uint32_t(entry.tenths));
}

void TEffectsPanel::holdingClicked(bool pressed)
{
    // On release the bar reloads the current slot's duration after setHolding has updated the
    // slot.
    m_slots.setHolding(pressed);
    if (!pressed)
        m_durationBar->setValue(int(m_slots.slot(m_slots.currentSlot()).get(Reg::EFFDUR)));
    refreshDurationEnabling();
}
bool TEffectsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_group && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &TEffectsPanel::updateDemoTimer);
    return QObject::eventFilter(watched, event);
}

// --- the demo ------------------------------------------------------------------------------------------

QString TEffectsPanel::demoStripPath()
{
    const QString name = QString::fromLatin1(kDemoFileName);
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // The copy beside the executable wins; otherwise the data folder's copy, else an empty path,
    // which loadDemoStrip turns into no frames.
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
    // A strip shorter than one frame gives no frames; only its top 64 rows are ever used.
    if (strip.isNull() || strip.height() < kDemoFrameSize)
        return frames;
    // Frames are cut left to right and a partial frame at the right end is dropped: a
    // 200-pixel-wide strip gives frames at x = 0, 64 and 128 and ignores the last 8 pixels.
    for (int x = 0; x + kDemoFrameSize <= strip.width(); x += kDemoFrameSize)
        frames.push_back(QPixmap::fromImage(strip.copy(x, 0, kDemoFrameSize, kDemoFrameSize)
                                                .scaled(kDemoShownSize, kDemoShownSize, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation)));
    return frames;
}

void TEffectsPanel::setDemoStrip(QVector<QPixmap> frames)
{
    m_demoFrames = std::move(frames);
    // -1 matches no frame index, so the next tick always repaints from the new strip.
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
    // m_demo gets the frame count and picks the index; an index outside the strip is ignored by
    // showDemoFrame.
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
    // start() is called only when idle, since calling it on a running timer would restart its
    // interval.
    if (run && !m_demoTimer->isActive())
        m_demoTimer->start();
    else if (!run)
        m_demoTimer->stop();
}

}  // namespace varnel::picture
