#pragma once
// TLanSetup: "Device LAN Setup". It owns the "VARNEL LAN Status" dialog (TLanDlg),
// keeps it showing the device's network registers while it exists, and writes
// what the operator applied. Nothing can reach a device that is not connected:
// the operator is told so instead of seeing the dialog close as if it had worked.
// The command is enabled only while the device reports its LAN option (OPT bit 0).

#include "widgets/room/room.h"

#include <QObject>

namespace varnel::app {

class TLanDlg;

class TLanSetup : public QObject, public Room {
    Q_OBJECT
public:
    static constexpr const char *kNotConnected = "The device is not connected: nothing was sent.";

    explicit TLanSetup(RoomContext &context);

    void initialise() override;
    /// Shows the dialog loaded from the driver; writes the device if applied.
    void deviceLanSetup();

    void VRK_610_d1TCPIPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1NETMASKchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LOCAL_IPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REMOTE_IPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1GATEWAY_IPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LOCAL_PORTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REMOTE_PORTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OPTchange(TVRK_610_d &sender, int nroVarnel);

    TLanDlg *dialog() const { return m_dialog; }

private:
    TLanDlg *m_dialog = nullptr;
};

}  // namespace varnel::app
