#pragma once
// TAbout_VRK: the "About VarnelSerie remote control" window and the device's
// identity registers behind it. It shows the connected model's picture, this
// application's version, the firmware version (VERUPD) and options (OPT), and on
// "Advanced >>" the component checksums and the device type. Its labels follow
// the registers whether the window is open or not. A VERV report runs the
// version check and shows the update notice when one side is older.

#include "widgets/room/room.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace varnel::app {

class TAbout_VRK : public QWidget, public Room {
    Q_OBJECT
public:
    explicit TAbout_VRK(RoomContext &context);

    /// Start-up fills the software version label.
    void initialise() override { refreshSoftwareVersion(); }

    void VRK_610_d1VERI1change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERI2change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERI3change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERI4change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERKchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERAchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERBchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERCchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REVchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OPTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1MUXINchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ERRORchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1DOLLARSchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERUPDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1VERVchange(TVRK_610_d &sender, int nroVarnel);

    /// The model picture shown (0..13).
    int picture() const { return m_picture; }
    /// "Advanced >>" / "<< Advanced".
    void toggleAdvanced();
    /// The software version label, refreshed before the window shows.
    void refreshSoftwareVersion();
    /// Shows model picture `picture` (1..13): the model's picture, or the cycle
    /// through 1..11 while no model is connected.
    void showPicture(int picture);

signals:
    /// The device's version calls for an update notice with `text`.
    void updateAdvised(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// The checksum labels, in display order.
    enum Checksum { I1, I2, I3, I4, K, A, B, C, D, O, R, ChecksumCount };
    void setChecksum(Checksum which, std::uint32_t value);
    /// The LAN entry and its marker, from the driver's option bits.
    void showOptions();

    int m_picture = 1;
    QLabel *m_image = nullptr;
    QLabel *m_software = nullptr;
    QLabel *m_device = nullptr;
    QListWidget *m_options = nullptr;
    QLabel *m_lanMarker = nullptr;
    QPushButton *m_advanced = nullptr;
    QGroupBox *m_checksums = nullptr;
    QGroupBox *m_status = nullptr;
    std::array<QLabel *, ChecksumCount> m_checksumLabels{};
    QLabel *m_muxIn = nullptr;
    QLabel *m_errors = nullptr;
    QLabel *m_deviceType = nullptr;
};

}  // namespace varnel::app
