#pragma once
// TForm_ManuelCadrage: the "PiP adjustment" window. One spin box per PiP
// register (window position and size, image position and size in register
// terms), the aspect locks of the window and of the image, the "Aspect ratio"
// of the framing drawing, the "1:1" button and "Ok". Reports and the effects
// panel set the spin boxes without sending; the operator's changes go into the
// current effect slot and reach the device under the slot-send rule.

#include "widgets/room/room.h"
#include "picture/framing/pip_rules.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace varnel::picture {

class TCadragePIP;
class TEffectKeys;
using control::EffectSlot;

class TForm_ManuelCadrage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "PiP adjustment";

    explicit TForm_ManuelCadrage(app::RoomContext &context);
    /// The effect keys, whose selected slot the window edits (set by the shell's wiring).
    void setEffectKeys(TEffectKeys *keys) { m_keys = keys; }

    /// The framing control the "Aspect ratio" and the labels act on.
    void setControl(TCadragePIP *control) { m_control = control; }
    /// Shown in front and activated (the operator asked for it).
    void openByOperator();
    /// Shown without taking focus (a redraw of the effects panel for a PiP).
    void showQuietly();
    /// The effects panel shows `slot`: the spin boxes follow without sending.
    void showSlot(const EffectSlot &slot);

    /// The ratio of a lock that is on.
    std::optional<double> windowLock() const { return m_windowRatio; }
    std::optional<double> imageLock() const { return m_imageRatio; }

    QSpinBox *spin(Reg reg) const;
    QPushButton *lockButton(bool window) const { return window ? m_windowLockButton : m_imageLockButton; }
    QPushButton *oneToOne() const { return m_oneToOne; }
    QComboBox *aspectRatio() const { return m_aspect; }

    void VRK_610_d1EFFPAchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPBchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPCchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPFchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPGchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPHchange(TVRK_610_d &sender, int nroVarnel);

signals:
    /// The framing drawing took a new aspect ratio: refresh it from the device.
    void aspectApplied();

private:
    void build();
    void setSpinQuietly(Reg reg, int value);
    void reported(Reg reg);
    void spinChanged(Reg reg, int value);
    void sendLocked(bool horizontal, Reg changed, int value, double ratio, bool clampPartner);
    void lockClicked(bool window, bool on);
    void aspectChosen(int index);
    void oneToOneClicked(bool on);
    void showNoScale(bool on);
    void placeFirstTime();

    TEffectKeys *m_keys = nullptr;
    TCadragePIP *m_control = nullptr;
    int m_quiet = 0;
    bool m_placed = false;
    std::optional<double> m_windowRatio;
    std::optional<double> m_imageRatio;
    std::array<QSpinBox *, kPipFieldCount> m_spins{};
    std::array<QLabel *, 2> m_imageSizeLabels{};
    QPushButton *m_windowLockButton = nullptr;
    QPushButton *m_imageLockButton = nullptr;
    QPushButton *m_oneToOne = nullptr;
    QComboBox *m_aspect = nullptr;
};

}  // namespace varnel::picture
