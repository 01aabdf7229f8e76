#pragma once
// TForm_EDIDDVI: the "EDID DVI" window, the preferred format and frame rate the
// device advertises on its DVI input. A choice is sent at once; "Apply" stores
// it in the device, "Cancel" (or closing the window) sends back what the device
// had when the window opened, if a choice was sent meanwhile.

#include "widgets/room/room_registry.h"
#include "app/system/edid_snapshot.h"

#include <QDialog>

class QComboBox;

namespace varnel::app {

class TForm_EDIDDVI : public QDialog, public Room {
    Q_OBJECT
public:
    TForm_EDIDDVI(RoomContext &context, const RoomRow &row);
    static Room *create(RoomContext &context, const RoomRow &row) { return new TForm_EDIDDVI(context, row); }

    /// Takes the snapshot and shows the window.
    void openWithSnapshot();

    void VRK_610_d1EDIDFMTchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1EDIDRATEchange(TVRK_610_d &sender, int nroVarnel);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void cancel();

    QComboBox *m_format = nullptr;
    QComboBox *m_rate = nullptr;
    EdidSnapshot m_snapshot;
};

}  // namespace varnel::app
