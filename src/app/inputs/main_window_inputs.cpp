// The main window's side of input selection and switching: building the source
// controls and the settings pages, the handlers of the registers they show (each
// reads the driver and refreshes; none writes back), the 500 ms step and the
// model reshaping of these controls.
#include "app/shell/main_window.h"

#include "app/inputs/input_selection.h"
#include "app/inputs/inputs_settings_page.h"
#include "app/model/model_catalogue.h"
#include "app/settings_window/settings_pages.h"
#include "app/inputs/user_famx_form.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace varnel::app {

// Hands source buttons 0 to 12 and logo buttons 1 to 8 to a new TInputSelection. The settings
// pages are built from m_inputs->cache(), so the selection must exist first. applyModelToInputs
// runs last because it needs both m_inputs and m_settingsPages.
void TForm_Main_VarnelOrla::buildInputSelection()
{
    TInputSelection::Widgets w;
    for (int s = 0; s <= 12; ++s)
        w.sources[std::size_t(s)] = m_sourceButtons[s];
    for (int k = 1; k <= 8; ++k)
        w.logos[std::size_t(k)] = m_logoButtons[k];
    w.freezeMain = m_freezeMain;
    w.freezePreview = m_freezePreview;
    w.switchMain = m_switchMain;
    w.switchPreview = m_switchPreview;
    m_inputs = new TInputSelection(*m_driver, w, this);
    m_inputs->setObjectName(QStringLiteral("inputSelection"));
    m_inputs->buildMenus(m_syncLossAction, m_autolockAction);

    m_settingsPages = std::make_unique<SettingsPages>(buildSettingsPages(*m_driver, m_inputs->cache(), this));
    m_inputs->setSettingsPage(m_settingsPages->inputs);
    // The reference page asks for an input's name by index and gets that source button's current
    // caption.
    m_settingsPages->reference->inputName = [this](int input) { return m_sourceButtons[input]->text(); };
    connect(m_inputs, &TInputSelection::pictureAvailabilityChanged, this,
            &TForm_Main_VarnelOrla::refreshNotAvailable);
    applyModelToInputs(m_modelIndex);
}

void TForm_Main_VarnelOrla::refreshNotAvailable()
{
    // Panel 0 is for main and panel 1 for preview, since notAvailableText is passed i == 1. A
    // panel is hidden whenever its text is empty.
    for (int i = 0; i < 2; ++i) {
        QLabel *panel = m_settingsPages->notAvailable[std::size_t(i)];
        const QString text = m_inputs->notAvailableText(i == 1);
        panel->setText(text);
        panel->setVisible(!text.isEmpty());
    }
}

void TForm_Main_VarnelOrla::inputsTick()
{
    // The selection steps first, then the reference page, on each call.
    m_inputs->tick();
    m_settingsPages->reference->tick();
}

void TForm_Main_VarnelOrla::applyModelToInputs(int model)
{
    // The input count and anyEffect shape the reference page. The format window may not exist, so
    // its preview row is set only when it does.
    const ModelFeatures &f = modelFeatures(model);
    m_inputs->setModel(model);
    m_settingsPages->reference->setInputs(f.inputs, f.anyEffect());
    if (auto *famx = m_companions.userFamx)
        famx->setPreviewShown(f.previewOutput);
}

// --- handlers: sources and switching ---------------------------------------------------

void TForm_Main_VarnelOrla::VRK_610_d1ICHMchange(TVRK_610_d &, int)
{
    m_inputs->mainSourceReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1ICHNMchange(TVRK_610_d &, int)
{
    // ICHNM, ICHNP, IFAMM and IFAMP all end in the same pendingReported call.
    m_inputs->pendingReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1ICHPchange(TVRK_610_d &, int)
{
    m_inputs->previewSourceReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1ICHNPchange(TVRK_610_d &, int)
{
    m_inputs->pendingReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1IFRZMchange(TVRK_610_d &, int)
{
    // Both freeze registers, IFRZM and IFRZP, share freezeReported.
    m_inputs->freezeReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1IFRZPchange(TVRK_610_d &, int)
{
    m_inputs->freezeReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1OBLACKMchange(TVRK_610_d &, int)
{
    m_inputs->blackReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1TAKEchange(TVRK_610_d &, int)
{
    m_inputs->takeReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1EFFONchange(TVRK_610_d &, int)
{
    m_inputs->effectRunningReported();
}

// --- handlers: channel-indexed registers ------------------------------------------------

void TForm_Main_VarnelOrla::VRK_610_d1PCHANchange(TVRK_610_d &, int)
{
    // PCHAN itself goes to channelReported. The channel-indexed registers below pass their
    // register to channelRegisterReported instead.
    m_inputs->channelReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1PENAchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::PENA);
}

void TForm_Main_VarnelOrla::VRK_610_d1PLOADchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::PLOAD);
}

void TForm_Main_VarnelOrla::VRK_610_d1PRGBIchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::PRGBI);
}

void TForm_Main_VarnelOrla::VRK_610_d1PISTDchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::PISTD);
}

void TForm_Main_VarnelOrla::VRK_610_d1PPROCchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::PPROC);
}

void TForm_Main_VarnelOrla::VRK_610_d1PVISCchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::PVISC);
}

void TForm_Main_VarnelOrla::VRK_610_d1ALEVchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::ALEV);
}

void TForm_Main_VarnelOrla::VRK_610_d1ABALchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::ABAL);
}

void TForm_Main_VarnelOrla::VRK_610_d1LDISPLAYchange(TVRK_610_d &, int)
{
    m_inputs->channelRegisterReported(Reg::LDISPLAY);
}

// --- handlers: input format, reference, menus -------------------------------------------

void TForm_Main_VarnelOrla::VRK_610_d1USERFAMMchange(TVRK_610_d &, int)
{
    // With no format window the report is dropped. false stands for main and true for preview,
    // here and in the three handlers below.
    if (auto *famx = m_companions.userFamx)
        famx->formatReported(false);
}

void TForm_Main_VarnelOrla::VRK_610_d1USERFAMPchange(TVRK_610_d &, int)
{
    if (auto *famx = m_companions.userFamx)
        famx->formatReported(true);
}

void TForm_Main_VarnelOrla::VRK_610_d1FAMLISTMchange(TVRK_610_d &, int)
{
    if (auto *famx = m_companions.userFamx)
        famx->allowedReported(false);
}

void TForm_Main_VarnelOrla::VRK_610_d1FAMLISTPchange(TVRK_610_d &, int)
{
    if (auto *famx = m_companions.userFamx)
        famx->allowedReported(true);
}

void TForm_Main_VarnelOrla::VRK_610_d1REFREQMchange(TVRK_610_d &, int)
{
    // REFREQM only refreshes the reference page. REFSTAM below also tells the selection.
    m_settingsPages->reference->refresh();
}

void TForm_Main_VarnelOrla::VRK_610_d1REFSTAMchange(TVRK_610_d &, int)
{
    m_settingsPages->reference->refresh();
    m_inputs->referenceReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1SYNCLOSSchange(TVRK_610_d &, int)
{
    m_inputs->syncLossReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1EIPSIGPchange(TVRK_610_d &, int)
{
    m_inputs->autolockReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1IFAMMchange(TVRK_610_d &, int)
{
    m_inputs->pendingReported();
}

void TForm_Main_VarnelOrla::VRK_610_d1IFAMPchange(TVRK_610_d &, int)
{
    m_inputs->pendingReported();
}

}  // namespace varnel::app
