#pragma once
// TForm_Panel_MSG: the busy window. A small borderless tool window of the main
// window, always on top and shown without taking the focus, that says the device
// is busy while an auto-centering (or reset) of the main or preview picture or an
// auto-setting runs: shown while AUTOCADM, AUTOCADP or AUTOSET is 1, hidden when
// all three are 0, and hidden when the link is lost (their end would never be
// reported).
//
// A room that needs to show a message of its own in it is given the window by
// the shell's wiring, and calls showMessage() and hideMessage().

#include "widgets/room/room_registry.h"

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;

namespace varnel::app {

/// What the busy window shows after a report: its text, or nothing to hide it.
struct BusyRequests {
    bool autoCenteringMain = false;     ///< AUTOCADM
    bool autoCenteringPreview = false;  ///< AUTOCADP
    bool autoSetting = false;           ///< AUTOSET
    int mainSignalType = -1;            ///< cached signal type of channel ICHNM
    int previewSignalType = -1;         ///< cached signal type of channel ICHNP
};
/// The text while a request runs, in this order: the main picture's alignment
/// ("Reset..." or "Auto-centering..."), the preview picture's, then
/// "Auto-setting please wait..."; nothing when none runs.
std::optional<QString> busyText(const BusyRequests &r);

class TForm_Panel_MSG : public QFrame, public Room {
    Q_OBJECT
public:
    TForm_Panel_MSG(RoomContext &context, const RoomRow &row);
    static Room *create(RoomContext &context, const RoomRow &row) { return new TForm_Panel_MSG(context, row); }

    /// Shows `text` over the main window without taking the focus.
    void showMessage(const QString &text);
    void hideMessage();
    QString text() const;

    void VRK_610_d1AUTOCADMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AUTOCADPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1AUTOSETchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1DEVchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1Connected(TVRK_610_d &sender, int nroVarnel);

private:
    void refresh();
    void place();

    QLabel *m_text = nullptr;
};

}  // namespace varnel::app
