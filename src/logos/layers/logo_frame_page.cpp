/*
 * Builds the "Logo && Frame" settings page and keeps it in step with the device's registers. The
 * constructor builds both sides, binds each register report to a handler and hooks the storing
 * gauge timer. After setNeighbours(), initialise() links the page to the logo area, the loader,
 * the storing bar and the Settings window; any of these may be null. Every LMODE report goes
 * through showMode(), which sets the strip and what each side shows from modeControls().
 * showMode() then calls refreshPositions(), which enables the logo position controls from the logo
 * on each side's input, the global logo registers and the mode. The recording time bar writes
 * LTIMECAP, and five capture reports redraw it.
 */
#include "logos/layers/logo_frame_page.h"

#include "core/format/caption_text.h"
#include "core/model/model_catalogue.h"
#include "core/settings/data_folder.h"
#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/logo_page_side_regs.h"
#include "logos/loader/logo_frame_load.h"
#include "logos/storing/store_timing.h"
#include "logos/storing/storing_bar.h"
#include "widgets/binding/register_slider.h"
#include "widgets/controls/small_combo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel::logos {

namespace {

using P = TLogoFramePage;

}  // namespace

// m_outputs, m_sliders and m_storeList must exist before buildSide(), because buildSide() adds its
// tab to m_outputs and builds its rows through m_sliders.
TLogoFramePage::TLogoFramePage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_LogoFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_outputs = new QTabWidget(this);
    m_outputs->setObjectName(QStringLiteral("PageControl_LogoFrame"));
    m_sliders = new picture::TRegisterSliderSet(context.hub, context.prompter, this);
    m_storeList = new QMenu(this);
    m_storeList->setObjectName(QStringLiteral("PopupMenu_Store"));
    // Main is built first so that its tab index in m_outputs equals kMain and preview's equals
    // kPreview; applyModel() relies on this through setTabVisible(kPreview).
    buildSide(kMain);
    buildSide(kPreview);
    layout->addWidget(m_outputs);
    // In a Qt caption "&&" shows as a single ampersand.
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));
    // Each entry routes one register report, or the connection event, to the member that redraws
    // what depends on it; bind() subscribes them all at the LogoMode rank.
    static constexpr std::array kBindings{
        app::bindingOf(Reg::LMODE, &P::showMode),
        app::bindingOf(Reg::LSTORE, &P::VRK_610_d1LSTOREchange),
        app::bindingOf(Reg::ICHM, &P::VRK_610_d1ICHMchange),
        app::bindingOf(Reg::ICHP, &P::VRK_610_d1ICHPchange),
        app::bindingOf(Reg::PCHAN, &P::VRK_610_d1PCHANchange),
        app::bindingOf(Event::OnConnected, &P::VRK_610_d1Connected),
        app::bindingOf(Reg::LGLOGO1, &P::VRK_610_d1LGLOGO1change),
        app::bindingOf(Reg::LGLOGO2, &P::VRK_610_d1LGLOGO2change),
        app::bindingOf(Reg::LLUMTYPE, &P::VRK_610_d1LLUMTYPEchange),
        app::bindingOf(Reg::LPIXELSIZ1M, &P::VRK_610_d1LPIXELSIZ1Mchange),
        app::bindingOf(Reg::LLINESIZ1M, &P::VRK_610_d1LLINESIZ1Mchange),
        app::bindingOf(Reg::LPIXELSIZ1P, &P::VRK_610_d1LPIXELSIZ1Pchange),
        app::bindingOf(Reg::LLINESIZ1P, &P::VRK_610_d1LLINESIZ1Pchange),
        app::bindingOf(Reg::LTIMECAP, &P::VRK_610_d1LTIMECAPchange),
        app::bindingOf(Reg::LNFRAMESCAP, &P::VRK_610_d1LNFRAMESCAPchange),
        app::bindingOf(Reg::LREFRESHCAP, &P::VRK_610_d1LREFRESHCAPchange),
        app::bindingOf(Reg::LFMAXCAP, &P::VRK_610_d1LFMAXCAPchange),
        app::bindingOf(Reg::LINFREFRESH, &P::VRK_610_d1LINFREFRESHchange),
    };
    bind(this, kBindings, NotifyRank::LogoMode);
    // The phase argument is ignored, so storeTick() runs on every StoringGauge step.
    onTimer(app::TimerStep::StoringGauge, [this](const app::TickPhase &) { storeTick(); });
    // The strip and the visibility match the device's current LMODE before any report arrives;
    // initialise() repeats this once m_area is known.
    showMode();
}

TLogoFramePage::~TLogoFramePage() = default;

// --- wiring ----------------------------------------------------------------------------------

std::vector<TLogoFramePage::SliderView> TLogoFramePage::pictureSliderViews() const
{
    // Eight entries: the four of the main side, then the four of the preview side, in kSideRegs
    // picture order, each paired with the bar and edit made in buildPictureGroup().
    std::vector<SliderView> views;
    for (int side = kMain; side <= kPreview; ++side)
        for (std::size_t i = 0; i < 4; ++i)
            views.push_back({kSideRegs[std::size_t(side)].picture[i], m_sides[std::size_t(side)].pictureBars[i],
                             m_sides[std::size_t(side)].pictureEdits[i]});
    return views;
}

void TLogoFramePage::initialise()
{
    // Each neighbour is checked for null, and only the links of those present are made.
    if (m_area) {
        connect(m_area, &TLogoArea::logosChanged, this, &TLogoFramePage::refreshPositions);
        connect(m_area, &TLogoArea::captionsChanged, this, &TLogoFramePage::refreshEraseCaptions);
    }
    if (m_loader)
        connect(m_loader, &TLogoFrameLoad::closed, this, &TLogoFramePage::putModeStripBack);
    if (m_bar)
        m_bar->onAbort = [this] { m_cycle.abortPressed(); };
    // This filter is what makes settingsDeactivated() run when the Settings window loses
    // activation.
    if (m_settingsWindow)
        m_settingsWindow->installEventFilter(this);
    // Shown again because refreshPositions() reads logos and labels from m_area, which can now be
    // set.
    showMode();
}

bool TLogoFramePage::eventFilter(QObject *watched, QEvent *event)
{
    // Deactivation counts only when it comes from the Settings window, not from any other watched
    // object.
    if (event->type() == QEvent::WindowDeactivate && watched == m_settingsWindow)
        settingsDeactivated();
    // The fade edits install this filter. A release on any watched QLineEdit selects its whole
    // text, queued with a zero timer so it runs after the edit has handled the click itself.
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    // Falls through to the base filter, so neither event is consumed.
    return QWidget::eventFilter(watched, event);
}

void TLogoFramePage::applyModel(int model)
{
    const app::ModelFeatures f = app::modelFeatures(model);
    m_previewOutput = f.previewOutput;
    // Models without a preview output hide the Preview tab altogether.
    m_outputs->setTabVisible(kPreview, m_previewOutput);
    // Erase buttons of memories the model lacks are hidden.
    for (int i = 0; i < kEraseButtons; ++i) {
        const EraseButton e = logos::eraseButton(i);
        // Frame buttons count frames, memory 9 counts animated logos, and other logo buttons count
        // logos.
        const int count = e.frame() ? f.frames : (e.memory == 9 ? f.animatedLogos : f.logos);
        // Memory 0 is an "all" button. It shows when its count is above zero; the logo one also
        // shows when only animated logos exist. Memory 9 is counted as 1. With logos 4, frames 0
        // and animatedLogos 1: logo 5 is hidden (5 > 4), logo 9 is shown (1 <= 1), "all frames" is
        // hidden and "all logos" is shown.
        const bool exists = e.memory == 0 ? count > 0 || (!e.frame() && f.animatedLogos > 0)
                                          : int(e.memory == 9 ? 1 : e.memory) <= count;
        m_erase[std::size_t(i)]->setVisible(exists);
    }
}

// --- operator actions ------------------------------------------------------------------------

void TLogoFramePage::modeTabChosen(int tab)
{
    // Transfer sends no mode and leaves m_returnTab unchanged, so putModeStripBack() can later
    // return the strip to the last mode tab. With no loader the strip stays on Transfer.
    if (tab == kTransferTab) {
        if (m_loader)
            m_loader->open();  // shown; its close puts the strip back
        return;
    }
    m_returnTab = tab;
    // A tab that modeOfTab() maps to no mode still becomes the return tab, but nothing is written.
    if (const auto mode = modeOfTab(tab))
        driver().setLMODE(*mode);
}

void TLogoFramePage::putModeStripBack()
{
    QTabBar *strip = m_sides[kMain].modes;
    // The strip is put back only while it still shows Transfer.
    if (strip->currentIndex() != kTransferTab)
        return;
    // Blocked so that the change does not reach modeTabChosen() and write LMODE again.
    const QSignalBlocker block(strip);
    strip->setCurrentIndex(m_returnTab);
}

void TLogoFramePage::settingsDeactivated()
{
    // Which window becomes active is known only once the activation events are through.
    QTimer::singleShot(0, this, [this] {
        QWidget *main = context().host.ownerWindow();
        // kUse is written only when the main window took activation and the mode is not already
        // kUse. Focus moving to any other window leaves the mode as it is.
        if (main && QApplication::activeWindow() == main && driver().LMODE() != layer_mode::kUse)
            driver().setLMODE(layer_mode::kUse);
    });
}

// --- reports -----------------------------------------------------------------------------------

void TLogoFramePage::showMode()
{
    const std::uint32_t mode = driver().LMODE();
    // A mode without a tab leaves the strip and m_returnTab unchanged. Otherwise the return tab
    // follows the device, so Transfer goes back to the mode actually in force.
    if (const auto tab = tabOfMode(mode)) {
        // Selected from here, the tab sends nothing.
        const QSignalBlocker block(m_sides[kMain].modes);
        m_sides[kMain].modes->setCurrentIndex(*tab);
        m_returnTab = *tab;
    }
    for (int side = kMain; side <= kPreview; ++side) {
        const ModeControls c = modeControls(mode, side == kPreview);
        Side &s = m_sides[std::size_t(side)];
        s.framing->setVisible(c.framing);
        for (QGroupBox *g : s.logos)
            g->setVisible(c.logoPositions);
        for (QLabel *l : s.logoLabels)
            l->setVisible(c.logoLabels);
        s.fade->setVisible(c.logoFade);
        s.capture->setVisible(c.capture);
        s.luma->setVisible(c.luma);
        s.picture->setVisible(c.picture);
        s.store->setVisible(c.store);
        // The text is reset because the store cycle may have renamed the button.
        s.store->setText(QStringLiteral("STORE"));
        for (QLineEdit *e : s.logo1Edits)
            e->setEnabled(c.logo1EditsEnabled);
        // Only the main side has the recording time and erase areas.
        if (side == kMain) {
            m_recording->setVisible(c.recordingTime);
            m_eraseArea->setVisible(c.eraseButtons);
        }
    }
    // Any STORE list dropped under the earlier mode is closed.
    m_storeList->close();
    // The logo 1 edit enabling set above is overridden here in kUse, or wherever a logo is on.
    refreshPositions();
}

std::uint32_t TLogoFramePage::inputOf(int side) const
{
    return side == kPreview ? driver().ICHP() : driver().ICHM();
}

void TLogoFramePage::refreshPositions()
{
    const std::uint32_t mode = driver().LMODE();
    for (int side = kMain; side <= kPreview; ++side) {
        Side &s = m_sides[std::size_t(side)];
        const std::uint32_t input = inputOf(side);
        const bool editsAllowed = modeControls(mode, side == kPreview).logo1EditsEnabled;
        for (int slot = 1; slot <= 2; ++slot) {
            // With no logo area, the logo counts as 0 (none).
            const std::uint32_t logo = m_area ? m_area->logoOf(slot, input) : 0;
            const bool globalLogo = driver().ReadVar(slot == 2 ? Reg::LGLOGO2 : Reg::LGLOGO1) != 0;
            // A slot is on in kUse when its logo on this input is 1..9, in any mode when its
            // global logo register is nonzero, and always in both record-logo modes. Example: in
            // kUse, input 3 has no logo, LGLOGO1 is 0 and LGLOGO2 is 1, so slot 1 is disabled and
            // slot 2 is enabled.
            const bool on = (logo >= 1 && logo <= 9 && mode == layer_mode::kUse) || globalLogo ||
                            mode == layer_mode::kRecordLogo || mode == layer_mode::kRecordAnimated;
            // In the other modes the controls keep their state.
            if (on || mode == layer_mode::kUse) {
                for (QWidget *w : s.positionControls[std::size_t(slot - 1)])
                    w->setEnabled(on);
                if (slot == 1)
                    for (QLineEdit *e : s.logo1Edits)
                        e->setEnabled(on && editsAllowed);
            }
            picture::TSmallCombo *selector =
                m_area && input >= 1 && input <= 8 ? m_area->selector(slot, int(input)) : nullptr;
            s.logoLabels[std::size_t(slot - 1)]->setText(selector ? selector->Text() : QString());
        }
    }
}

void TLogoFramePage::inputChanged(int side)
{
    // The positions shown are those of the new input.
    const SideRegs &r = kSideRegs[std::size_t(side)];
    // These four sliders read through a value source keyed on inputOf(side), so showing them again
    // displays the new input's positions.
    for (Reg reg : {r.hpos[0], r.vpos[0], r.hpos[1], r.vpos[1]})
        m_sliders->slider(reg)->show();
    refreshPositions();
}

void TLogoFramePage::VRK_610_d1ICHMchange(TVRK_610_d &, int) { inputChanged(kMain); }
void TLogoFramePage::VRK_610_d1ICHPchange(TVRK_610_d &, int) { inputChanged(kPreview); }

void TLogoFramePage::VRK_610_d1PCHANchange(TVRK_610_d &, int)
{
    // Reports of PCHAN are passed to m_channel, whose before() runs ahead of each logo position
    // write.
    m_channel.reported();
}

void TLogoFramePage::VRK_610_d1Connected(TVRK_610_d &, int)
{
    // The answers of requests still out will not come.
    m_channel.linkChanged();
    // Losing the link during a store ends the cycle, hides the bar and resets only the main side's
    // STORE button.
    if (!driver().Connected() && m_cycle.running()) {
        m_cycle.linkLost();
        if (m_bar)
            m_bar->hide();
        m_sides[kMain].store->setChecked(false);
        m_sides[kMain].store->setText(QStringLiteral("STORE"));
    }
}

void TLogoFramePage::VRK_610_d1LGLOGO1change(TVRK_610_d &, int) { refreshPositions(); }
void TLogoFramePage::VRK_610_d1LGLOGO2change(TVRK_610_d &, int) { refreshPositions(); }

void TLogoFramePage::VRK_610_d1LLUMTYPEchange(TVRK_610_d &, int) { refreshLumaType(); }

void TLogoFramePage::refreshLumaType()
{
    const std::uint32_t type = driver().LLUMTYPE();
    for (Side &s : m_sides)
        if (QAbstractButton *b = s.lumaType->button(int(type))) {
            // The blocker keeps the group from signalling while the device's value is shown.
            const QSignalBlocker block(s.lumaType);
            b->setChecked(true);
        }
}

// --- recording time ----------------------------------------------------------------------------

QWidget *TLogoFramePage::buildRecordingTime(QWidget *host)
{
    // This group exists on the main side only. The range is 0..100, and the start value 1 stands
    // until the first LTIMECAP report.
    auto *g = new QGroupBox(QStringLiteral("Recording time"), host);
    g->setObjectName(QStringLiteral("groupRecordingTime"));
    m_recording = g;
    auto *row = new QHBoxLayout(g);
    row->setContentsMargins(4, 2, 4, 2);
    m_recordingBar = new QScrollBar(Qt::Horizontal, g);
    m_recordingBar->setObjectName(QStringLiteral("ScrollBar_LTIMECAP"));
    m_recordingBar->setAccessibleName(QStringLiteral("Recording time"));
    m_recordingBar->setRange(0, 100);
    m_recordingBar->setValue(1);
    m_recordingBox = new QLineEdit(g);
    m_recordingBox->setObjectName(QStringLiteral("Edit_LTIMECAP"));
    m_recordingBox->setAccessibleName(QStringLiteral("Recording time and frame rate"));
    m_recordingBox->setReadOnly(true);
    m_recordingBox->setMaximumWidth(90);
    // actionTriggered fires only for operator actions, not for setValue(). It fires before the
    // value is applied, so sliderPosition() holds the new position.
    connect(m_recordingBar, &QAbstractSlider::actionTriggered, this,
            [this](int) { driver().setLTIMECAP(std::uint32_t(m_recordingBar->sliderPosition())); });
    row->addWidget(m_recordingBar, 1);
    row->addWidget(m_recordingBox);
    return g;
}

void TLogoFramePage::refreshRecordingTime()
{
    const std::uint32_t time = driver().LTIMECAP();
    // The bar is not moved under an operator who is still holding it; the text box updates
    // regardless.
    if (!m_recordingBar->isSliderDown()) {
        const QSignalBlocker block(m_recordingBar);
        m_recordingBar->setValue(int(time));
    }
    m_recordingBox->setText(recordingTimeText(time, driver().LREFRESHCAP(), driver().REFFRQM()));
}

void TLogoFramePage::VRK_610_d1LTIMECAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LNFRAMESCAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LREFRESHCAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LFMAXCAPchange(TVRK_610_d &, int) { refreshRecordingTime(); }
void TLogoFramePage::VRK_610_d1LINFREFRESHchange(TVRK_610_d &, int) { refreshRecordingTime(); }

}  // namespace varnel::logos
