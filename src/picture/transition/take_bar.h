#pragma once
// TTakeBar: "TAKE" and the transition button at the bottom of the switching
// column, the T-bar with its label "TBar", and the "Autotake" menu.
//
// TAKE sends TAKE := 1 - TAKE; while an effect runs, TAKE and the T-bar track
// blink once a second. The T-bar sends its position, read upwards or downwards
// by a direction flag that is set when an effect ends, and never a position the
// device already holds; when an effect has ended with the bar at the top the
// device's T-bar position is brought back to 0. The transition button opens the
// switch-effect menu; it is enabled only for an active key holding a cut that
// the reference allows. The T-bar is enabled on models that have any effect.

#include "widgets/room/room.h"

#include <QObject>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;

namespace varnel::picture {

class TEffectKeys;

/// What one T-bar position sends (kept with the operator actions).
using control::tbarSend;

/// Whether the reference in use allows the transition button: with REFSTAM 9
/// neither output may show input 1, with 10 neither may show input 8, 11 never.
bool referenceAllowsTransition(std::uint32_t refstam, std::uint32_t ichm, std::uint32_t ichp);

class TTakeBar : public QObject, public app::Room {
    Q_OBJECT
public:
    static constexpr std::uint32_t kTbarTop = control::kTbarTop;

    explicit TTakeBar(app::RoomContext &context);

    /// The effect keys, whose slots TAKE reads (set by the shell's wiring).
    void setEffectKeys(TEffectKeys *keys) { m_effectKeys = keys; }
    void initialise() override;
    void applyModel(int model) override;

    // --- operator actions -------------------------------------------------------------
    void takePressed();
    void tbarMoved(int position);
    void transitionPressed();

    // --- notification handlers -------------------------------------------------------------
    void VRK_610_d1EFFONchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFECTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REFSTAMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHPchange(TVRK_610_d &sender, int nroVarnel);

    QPushButton *take() const { return m_take; }
    QPushButton *transition() const { return m_transition; }
    QSlider *tbar() const { return m_tbar; }
    /// The T-bar is read downwards (set when an effect ended in its upper half).
    bool downwards() const { return m_downwards; }
    QAction *autotakeItem(bool on) const { return on ? m_autotakeOn : m_autotakeOff; }
    /// The switch-effect menu the transition button opens.
    QMenu *switchEffectMenu() const { return m_switchMenu; }

private:
    void blink(bool phase);
    void buildAutotakeMenu();
    void refreshAutotake();
    void refreshTransition();

    QPushButton *m_take = nullptr;
    QPushButton *m_transition = nullptr;
    QSlider *m_tbar = nullptr;
    QLabel *m_label = nullptr;
    bool m_downwards = false;
    TEffectKeys *m_effectKeys = nullptr;
    QMenu *m_switchMenu = nullptr;
    QAction *m_autotakeOn = nullptr;
    QAction *m_autotakeOff = nullptr;
};

}  // namespace varnel::picture
