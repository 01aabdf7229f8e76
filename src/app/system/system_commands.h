#pragma once
// TSystemCommands: the device-wide commands of the "Controls" menu and tool bar:
// key locking, stand-by (on/off, the timer panel, the projector's baud rate and
// its messages), the EDID window, "Erase all memories", "Default values" and
// "Auto-settings". A region room of the main window: it fills the menu's actions
// and shows the device's lock, stand-by and rate in their items.

#include "widgets/room/room_registry.h"
#include "app/system/system_texts.h"

#include <QObject>

#include <array>
#include <optional>

class QAction;
class QMenu;

namespace varnel::app {

class TStandByPanel;

class TSystemCommands : public QObject, public Room {
    Q_OBJECT
public:
    explicit TSystemCommands(RoomContext &context);

    void initialise() override;

    QAction *lockItem(int i) const { return m_lock[std::size_t(i)]; }
    QAction *standByItem(bool on) const { return on ? m_standByOn : m_standByOff; }
    /// The baud rate items, in menu order (slowest first).
    QAction *rateItem(int i) const { return m_rates[std::size_t(i)]; }
    TStandByPanel &standByPanel() const { return *m_panel; }

    void VRK_610_d1STDBYchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1STDBYENchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1MESSRATEchange(TVRK_610_d &sender, int nroVarnel);

signals:
    /// "EDID DVI": the window opens on a snapshot of the device's table.
    void edidWindowRequested();
    /// The projector message was turned on or off: its window shows or hides.
    void messageWindowRequested(bool on);

private:
    void buildKeyLocking(QAction *command);
    void buildStandBy(QAction *command);
    void showLock();
    /// Mark the items the device last reported (none before its first report).
    void showStandBy();
    void showRate();
    void openMessage(bool on);

    std::array<QAction *, 3> m_lock{};
    QAction *m_standByOn = nullptr;
    QAction *m_standByOff = nullptr;
    std::array<QAction *, kProjectorRates.size()> m_rates{};
    std::optional<bool> m_shownStandBy;
    std::optional<std::uint32_t> m_shownRate;
    TStandByPanel *m_panel = nullptr;
    std::vector<QMenu *> m_menus;
};

}  // namespace varnel::app
