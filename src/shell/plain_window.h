#pragma once
// TPlainWindow: a window created at start-up whose contents come with later
// work: it has its class name (as object name) and its caption, nothing else yet.

#include "widgets/room/room_registry.h"

#include <QWidget>

namespace varnel::app {

class TPlainWindow : public QWidget, public Room {
    Q_OBJECT
public:
    TPlainWindow(RoomContext &context, const RoomRow &row);
    static Room *create(RoomContext &context, const RoomRow &row) { return new TPlainWindow(context, row); }
};

}  // namespace varnel::app
