#pragma once
// TStatusBarPanels: the status bar after the connection panel: the link panel
// ("Communication : ..."), the software version panel (this build's version),
// the device version panel (the firmware's, from VERUPD) and the alert
// panel (out-of-range warning, "WAIT STORING SETTINGS", hover hints). Moving the
// pointer over the status bar arms Ctrl+Insert, which shows the service console;
// leaving the connection label disarms it.

#include "widgets/room/room.h"

#include <QObject>

#include <QString>

#include <array>
#include <initializer_list>

class QLabel;

namespace varnel::app {

/// Gives a status bar panel the width its longest expected text needs, so the
/// bar does not shift as the texts alternate.
void fitStatusPanel(QLabel *panel, std::initializer_list<QString> texts);

class TStatusBarPanels : public QObject, public Room {
    Q_OBJECT
public:
    static constexpr const char *kOutOfRange = "Out of range : Use reduced blankings";
    static constexpr const char *kOutOfRangeBlink = "Out of range : USE REDUCED BLANKINGS";

    explicit TStatusBarPanels(RoomContext &context);

    /// The link panel shows the driver's link as it is after the settings read.
    void settingsApplied() override;

    void VRK_610_d1STOREchange(TVRK_610_d &sender, int nroVarnel);
    /// The device version panel: "Device Version : " and the firmware version.
    void VRK_610_d1VERUPDchange(TVRK_610_d &sender, int nroVarnel);

    /// Shows the link type (and serial port) in the link panel.
    void setLinkPanel(tConnectionType type, const QString &port);
    void refreshLinkPanel();
    /// Ctrl+Insert: shows the service console once the pointer has passed over
    /// the status bar.
    void consoleHotKey();
    bool consoleKeyArmed() const { return m_consoleArmed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    /// The service console's key, armed by the pointer over the status bar.
    void consoleRequested();

private:
    enum Panel { Link, SoftwareVersion, DeviceVersion, Alert };
    /// The one-second out-of-range alternation.
    void refreshOutOfRange(bool blink);
    void showPanelText(Panel panel, const QString &text);

    std::array<QLabel *, 4> m_panels{};
    bool m_consoleArmed = false;
};

}  // namespace varnel::app
