#pragma once
// TForm_CadragePIP: the window of the PiP framing control. Its control goes into
// the effects panel (shown with the PiP page) when everything exists. It sets
// the control from the device's reports and, when an effect key is selected,
// from the current slot; it turns the control's events into slot edits sent
// under the slot-send rule, keeps the window's and image's aspect locks, opens
// the "PiP adjustment" window on a right press and names what lies under the
// pointer in the status bar.

#include "widgets/room/room.h"
#include "picture/framing/pip_rules.h"

#include <QWidget>

namespace varnel::picture {

class TCadragePIP;
class TEffectKeys;
class TForm_ManuelCadrage;

class TForm_CadragePIP : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Cadrage PiP";
    /// The control's size in the effects panel (4/3).
    static constexpr int kWidth = 164;
    static constexpr int kHeight = 123;

    explicit TForm_CadragePIP(app::RoomContext &context);
    /// The effect keys, whose panel hosts the control, and the PiP adjustment
    /// window (set by the shell's wiring, before initialise()); each may be missing.
    void setPartners(TEffectKeys *keys, TForm_ManuelCadrage *manual);
    void initialise() override;

    TCadragePIP *control() const { return m_control; }

    void VRK_610_d1EFFPAchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPBchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPCchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPFchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPGchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPHchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFNOSCALchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PIPIMGHSIZchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PIPIMGVSIZchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OHSIZMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OVSIZMchange(TVRK_610_d &sender, int nroVarnel);

private:
    /// The control from the device's registers (image positions as 255 minus).
    void refreshFromDevice();
    void panelRedrawn(int slot, std::uint32_t type);
    void controlChanged(PipField field, int value);
    /// Stores a register value in the current slot, sent under the slot-send rule
    /// unless `onlyWhenChanged` and the device already holds it.
    void send(Reg reg, std::uint32_t value, bool onlyWhenChanged);
    /// An effect from another application key runs: the device will not report
    /// the edit, so the control shows it at once.
    bool showEditsAtOnce() const;

    TCadragePIP *m_control = nullptr;
    TEffectKeys *m_keys = nullptr;
    TForm_ManuelCadrage *m_manual = nullptr;
};

}  // namespace varnel::picture
