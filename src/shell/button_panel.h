#pragma once
// TButtonPanel: the main window's "Settings", "Status" and "Customize" buttons,
// each asking for its window (the shell's wiring shows it).

#include "widgets/room/room.h"

#include <QObject>

namespace varnel::app {

class TButtonPanel : public QObject, public Room {
    Q_OBJECT
public:
    explicit TButtonPanel(RoomContext &context);

signals:
    void settingsRequested();
    void statusRequested();
    void customizeRequested();
};

}  // namespace varnel::app
