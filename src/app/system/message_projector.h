#pragma once
// TForm_MessageProjector: the "Message projector" window, where the operator
// types the bytes the device sends to the projector on entering ("on") or
// leaving ("off") stand-by. "Ok" sends them one by one, then a 0; "Clear"
// empties the device's message; a message the device reports back is shown as
// if typed.

#include "widgets/room/room_registry.h"
#include "app/system/projector_message.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace varnel::app {

class TForm_MessageProjector : public QDialog, public Room {
    Q_OBJECT
public:
    TForm_MessageProjector(RoomContext &context, const RoomRow &row);
    static Room *create(RoomContext &context, const RoomRow &row) { return new TForm_MessageProjector(context, row); }

    /// Empties the window and shows it for the "on" or "off" message.
    void showFor(bool on);
    bool onMode() const { return m_on; }
    /// One byte typed (or read back).
    void type(std::uint8_t byte);
    const ProjectorMessage &message() const { return m_message; }

    void VRK_610_d1MESSONchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1MESSOFFchange(TVRK_610_d &sender, int nroVarnel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    void replay(const std::optional<std::vector<std::uint8_t>> &bytes, bool on);

    QLabel *m_title = nullptr;
    QLineEdit *m_entry = nullptr;
    QLineEdit *m_information = nullptr;
    ProjectorMessage m_message;
    MessageReadBack m_readBackOn;
    MessageReadBack m_readBackOff;
    bool m_on = true;
};

}  // namespace varnel::app
