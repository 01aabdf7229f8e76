#pragma once
// TConnectionSetup: "RS232/LAN Setup". It owns the "Connection Configuration"
// dialog (TConTypeCfgForm), offers it the serial ports found at start-up, and
// applies the operator's choice to the driver's link only when it changed: the
// type goes to none first, so the old link closes before the new one opens.

#include "widgets/room/room.h"

#include <QObject>

namespace varnel::app {

class TConTypeCfgForm;

class TConnectionSetup : public QObject, public Room {
    Q_OBJECT
public:
    explicit TConnectionSetup(RoomContext &context);

    /// The serial ports reach the dialog; "RS232" only when there is one.
    void initialise() override;
    /// Shows the dialog loaded from the driver's link; returns once it closed and
    /// the result was applied.
    void rs232LanSetup();

    TConTypeCfgForm *dialog() const { return m_dialog; }

private:
    TConTypeCfgForm *m_dialog = nullptr;
};

}  // namespace varnel::app
