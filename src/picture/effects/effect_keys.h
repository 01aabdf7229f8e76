#pragma once
// TEffectKeys: the twelve effect keys of the switching column ("Effect Keys:",
// each key with its small menu button) and the effects panel that edits the
// selected key, over the effect slots.
//
// A key press selects the key's slot, sends its device memory and, for a user
// key 7..12 while no effect runs, loads the slot into memory 7. A key shows its
// effect type as caption and an icon: unavailable when the device does not
// offer its type, lit and normal in turn (the 500 ms tick) for the active key.
// The device's reports of the effect registers press keys, store values into
// the slots (the slots hear them first) and redraw the panel. After a full
// query the key whose preset equals the device's effect is pressed.

#include "widgets/room/room.h"
#include "picture/effects/effect_slots.h"

#include <QIcon>
#include <QObject>

#include <array>
#include <memory>

class QMenu;
class QPushButton;

namespace varnel::picture {

class TEffectsPanel;

class TEffectKeys : public QObject, public app::Room {
    Q_OBJECT
public:
    static constexpr int kKeys = TEffectSlots::kKeyCount;
    enum class KeyIcon { Normal, Lit, Unavailable };

    static constexpr const char *kEffectItemHint = "These settings are retrieved from the machine recovered!";
    static constexpr const char *kDeviceKeyHint = "This setting is retrieved from the machine";
    static constexpr const char *kUserKeyHint = "Push TAKE to Validate";
    static constexpr const char *kUserKeyPressedHint = "Push the TAKE button to run this effect";
    static constexpr const char *kUserKeyReleasedHint = "Push the button to Validate this effect";

    explicit TEffectKeys(app::RoomContext &context);
    ~TEffectKeys() override;

    void settingsApplied() override;
    void applyModel(int model) override;

    // --- operator actions -----------------------------------------------------------
    /// Left click on key k (1..12).
    void keyClicked(int key);
    /// An effect type chosen for key k (from its small menu button, or from the
    /// effect name box for the current slot).
    void chooseType(int key, std::uint32_t type);
    /// Right click on key k: the duration menu at `globalPos`.
    void showDurationMenu(int key, const QPoint &globalPos);
    /// The small menu button of key k: the effect menu for that key.
    void showEffectMenu(int key);

    // --- notification handlers -----------------------------------------------------------
    void VRK_610_d1EFFECTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPAchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPBchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPCchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPFchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPGchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFPHchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFOPTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFINDEXchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFONchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EFFENABLEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1QUERYALLchange(TVRK_610_d &sender, int nroVarnel);

    // --- what is shown ---------------------------------------------------------------------
    TEffectSlots &effectSlots() { return m_slots; }
    const TEffectSlots &effectSlots() const { return m_slots; }
    TEffectsPanel &panel() const { return *m_panel; }
    QPushButton *key(int k) const { return m_keys.at(std::size_t(k - 1)); }
    QPushButton *edit(int k) const { return m_edits.at(std::size_t(k - 1)); }
    KeyIcon keyIcon(int k) const { return m_icons.at(std::size_t(k - 1)); }
    QMenu *effectMenu() const { return m_effectMenu; }
    QMenu *durationMenu() const { return m_durationMenu; }
    /// The key button last selected (by the operator or a report); 0 for none.
    int selectedKey() const { return m_selectedKey; }
    static QIcon icon(KeyIcon look);

signals:
    /// A memory of another effect type than PiP was reported: the PiP
    /// adjustment window has nothing to adjust.
    void pipLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildKeys(QWidget *region);
    void buildMenus();
    void pressKey(int key);
    void setCaption(int key, std::uint32_t type);
    void refreshHint(int key);
    void refreshDemo();
    /// Resets every icon to normal first when `reset`; then applies the rules.
    void recomputeIcons(bool reset);
    void setIcon(int key, KeyIcon look);
    /// The panel by EFFINDEX: memory 7 shows the current slot with its key's
    /// type, a device memory shows its slot with the device's type.
    void redrawByIndex();
    /// Locks holding, the duration and the effect name box while the shown effect runs.
    void refreshRunningLock();
    void maskOrPipReported(Reg reg);
    void takeQueryDone();

    TEffectSlots &m_slots;  ///< kept by the control layer, which feeds it the reports
    TEffectsPanel *m_panel = nullptr;
    QMenu *m_effectMenu = nullptr;
    QMenu *m_durationMenu = nullptr;
    std::array<QPushButton *, kKeys> m_keys{};
    std::array<QPushButton *, kKeys> m_edits{};
    std::array<KeyIcon, kKeys> m_icons{};
    std::uint32_t m_enabledTypes = 0x0F;  ///< EFFENABLE: bit n offers type n
    bool m_disabledMarks = true;          ///< the model marks keys of disabled types
    int m_selectedKey = 0;
    bool m_operatorSelected = false;
    bool m_key7PressedByReport = false;
};

}  // namespace varnel::picture
