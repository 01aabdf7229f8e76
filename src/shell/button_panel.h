#pragma once
// TButtonPanel: the main window's "Settings", "Status" and "Customize" buttons,
// each showing its window.

#include "widgets/room/room.h"

#include <QObject>

namespace varnel::app {

class TButtonPanel : public QObject, public Room {
    Q_OBJECT
public:
    explicit TButtonPanel(RoomContext &context);
};

}  // namespace varnel::app
