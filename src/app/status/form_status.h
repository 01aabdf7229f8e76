/*
 * Declares the status window as both a widget and a Room, so the room registry can build it
 * through create and call its name, settings and model hooks. A macro generates one handler per
 * bound register, and each only recomposes. ICHM, ICHP and REFFRQM have their own definitions in
 * form_status.cpp because they also update stored state.
 */
#pragma once
// TForm_Status: the "Status" tool window. It holds the status panel and
// recomposes it from the driver's copy on every report that it shows, from the
// operator's names and from the model's logo, frame and preview flags.

#include "widgets/room/room_registry.h"
#include "app/status/status_cells.h"

#include <QWidget>

namespace varnel::app {

class TStatusVLTCustomControl_2;

class TForm_Status : public QWidget, public Room {
    Q_OBJECT
public:
    TForm_Status(RoomContext &context, const RoomRow &row);
    // Factory for the room registry; the new window is owned through its Qt parent.
    static Room *create(RoomContext &context, const RoomRow &row) { return new TForm_Status(context, row); }

    // Always valid after construction, since the constructor creates the panel.
    TStatusVLTCustomControl_2 &panel() { return *m_panel; }
    /// What the panel shows now.
    const StatusState &state() const { return m_state; }
    void namesChanged() override { recompose(); }

    void settingsApplied() override { recompose(); }
    void applyModel(int model) override;

// Expands to an inline handler that ignores both arguments and recomposes from the driver.
#define VARNEL_STATUS_HANDLER(event) \
    void VRK_610_d1##event##change(TVRK_610_d &, int) { recompose(); }
    VARNEL_STATUS_HANDLER(UNIT)
    VARNEL_STATUS_HANDLER(PRGBI)
    VARNEL_STATUS_HANDLER(PCHAN)
    VARNEL_STATUS_HANDLER(IFAMM)
    VARNEL_STATUS_HANDLER(IFAMP)
    VARNEL_STATUS_HANDLER(OFMTM)
    VARNEL_STATUS_HANDLER(OFMTP)
    VARNEL_STATUS_HANDLER(OSYNCM)
    VARNEL_STATUS_HANDLER(OSYNCP)
    VARNEL_STATUS_HANDLER(IINTM)
    VARNEL_STATUS_HANDLER(IINTP)
    VARNEL_STATUS_HANDLER(ILDM)
    VARNEL_STATUS_HANDLER(ILDP)
    VARNEL_STATUS_HANDLER(IFDM)
    VARNEL_STATUS_HANDLER(IFDP)
    VARNEL_STATUS_HANDLER(ISYNCM)
    VARNEL_STATUS_HANDLER(ISYNCP)
    VARNEL_STATUS_HANDLER(IPSIGM)
    VARNEL_STATUS_HANDLER(IPSIGP)
    VARNEL_STATUS_HANDLER(IHPOLM)
    VARNEL_STATUS_HANDLER(IHPOLP)
    VARNEL_STATUS_HANDLER(IVPOLM)
    VARNEL_STATUS_HANDLER(IVPOLP)
    VARNEL_STATUS_HANDLER(IOORM)
    VARNEL_STATUS_HANDLER(IOORP)
    VARNEL_STATUS_HANDLER(REFSTAM)
    VARNEL_STATUS_HANDLER(REFFAMM)
    VARNEL_STATUS_HANDLER(LPIXELSIZ1M)
    VARNEL_STATUS_HANDLER(LLINESIZ1M)
    VARNEL_STATUS_HANDLER(LPIXELSIZ2M)
    VARNEL_STATUS_HANDLER(LLINESIZ2M)
    VARNEL_STATUS_HANDLER(LPIXELSIZ1P)
    VARNEL_STATUS_HANDLER(LLINESIZ1P)
    VARNEL_STATUS_HANDLER(LPIXELSIZ2P)
    VARNEL_STATUS_HANDLER(LLINESIZ2P)
#undef VARNEL_STATUS_HANDLER
    void VRK_610_d1ICHMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1REFFRQMchange(TVRK_610_d &sender, int nroVarnel);

private:
    void recompose();

    // A child widget of this window, so Qt deletes it with the window.
    TStatusVLTCustomControl_2 *m_panel = nullptr;
    // Kept between reports, because the inputs and the preview frame rate are not re-read from the
    // driver.
    StatusState m_state;
};

}  // namespace varnel::app
