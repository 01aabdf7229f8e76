#pragma once
// TInputSelection: the "Input selection" region of the main window (source buttons
// "Input 1" .. "Input 8", "Frame 1" .. "Frame 4", "Black", the logo button of each
// input) and the freeze and switch buttons at the top of the switching column,
// with the "Input Sync-Loss" and "No input signal autolock" menus.
//
// Operator actions write registers; the buttons show only what the device reports.
// The highlight (red: on main, green: on preview, blue: requested for preview) is
// recomputed from ICHM, ICHP and ICHNP on every report and on every 500 ms tick
// of the main timer, which also drives the blinking.

#include "app/inputs/source_button.h"
#include "app/inputs/source_look.h"
#include "core/model/model_catalogue.h"
#include "widgets/room/room.h"

#include <QIcon>
#include <QObject>
#include <QPushButton>

#include <array>

class QAction;
class QGroupBox;
class QHBoxLayout;
class QTimer;

namespace varnel::app {

class TInputSelection : public QObject, public Room {
    Q_OBJECT
public:
    static constexpr int kSwitchReleaseMs = 5000;
    static constexpr std::uint32_t kEffectTitle = control::kEffectTitle;
    static constexpr std::uint32_t kEffectPip = control::kEffectPip;

    explicit TInputSelection(RoomContext &context);

    static QColor colour(SourceLook::Colour c, const QColor &windowText);
    static QIcon idleGlyph();
    static QIcon selectedGlyph();

    void initialise() override;
    void applyModel(int model) override;
    /// The operator's names on the source buttons and the sync-loss items.
    void settingsApplied() override { namesChanged(); }
    void namesChanged() override;

    // --- operator actions ------------------------------------------------------------
    void sourcePressed(int source);
    void freezeMainPressed();
    void freezePreviewPressed();
    void blackPressed();
    /// A switch button was clicked (it toggles); the release timer restarts.
    void switchPressed();
    void logoPressed(int input);
    /// Frame memory `frame` (1..4) can be switched (it holds a picture the
    /// output can show); `caption` names its source button.
    void showFrameSource(int frame, bool available, const QString &caption);
    /// The release timer fired: both switch buttons come up.
    void releaseSwitches();
    QTimer *switchTimer() const { return m_switchTimer; }

    // --- notification handlers ---------------------------------------------------------
    void VRK_610_d1ICHMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OBLACKMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFECTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PCHANchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PENAchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LDISPLAYchange(TVRK_610_d &sender, int nroVarnel);

    // --- what is shown -----------------------------------------------------------------
    HighlightState highlightState() const;
    SourceLook shownLook(int source) const { return m_looks.at(std::size_t(source)); }
    bool sourcePanelLocked() const { return m_locked; }
    QPushButton *sourceButton(int source) const { return m_sources.at(std::size_t(source)); }
    QPushButton *blackButton() const { return m_sources[0]; }
    QPushButton *freezeButton(bool main) const { return main ? m_freezeMain : m_freezePreview; }

signals:
    /// The source now on main or preview (0..8 only; frames are not passed on).
    void mainSourceChanged(int source);
    void previewSourceChanged(int source);
    void channelChanged(int pchan);
    /// "Rename" on a source: Customize item `item` (sources 1..12 are 0..11).
    void renameRequested(int item);

private:
    void buildSourcePanel(QWidget *region);
    void buildSwitchButtons(QWidget *region);
    void buildMenus();
    /// The 500 ms step: highlight phase and the preview glyph.
    void highlightTick();
    bool windowEffectOnAir() const;
    /// The switch buttons work only while a window effect is on air.
    void refreshSwitchEnabling();
    /// The source panel is locked while a cut or a fade runs.
    void refreshLock();
    void render();
    void applyLook(int source, const SourceLook &look);
    void applyEnabling();
    void refreshLogoButton(int input);
    void refreshFreezeButtons();
    void refreshSyncLoss();
    void refreshAutolock();

    ModelFeatures m_features;
    bool m_phase = false;
    bool m_blackPhase = false;
    bool m_locked = false;
    std::array<bool, 9> m_used{};
    bool m_framesUsed = true;
    std::array<bool, 4> m_frameStored{};  ///< frame memories 1..4 hold a switchable picture
    std::array<SourceLook, 13> m_looks{};

    QGroupBox *m_panel = nullptr;
    QHBoxLayout *m_frameRow = nullptr;
    std::array<QPushButton *, 13> m_sources{};  ///< [1..12] sources, [0] "Black"
    std::array<QPushButton *, 9> m_logos{};     ///< [1..8] logo buttons of the inputs
    QPushButton *m_freezeMain = nullptr;
    QPushButton *m_freezePreview = nullptr;
    QPushButton *m_switchMain = nullptr;
    QPushButton *m_switchPreview = nullptr;
    QTimer *m_switchTimer = nullptr;
    std::array<QAction *, 13> m_syncLossItems{};
    QAction *m_autolockOn = nullptr;
    QAction *m_autolockOff = nullptr;
};

}  // namespace varnel::app
