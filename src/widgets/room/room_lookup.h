#pragma once
// Rooms that work together (the effect keys and the T-bar, the Transition page
// and the TAKE area) reach each other through the main window's places, never
// through the main window itself. Call from initialise(): every room exists then.

#include "widgets/room/room_context.h"

#include <QWidget>

namespace varnel::app {

/// The room of type T among the main window's children (its regions, pages and
/// windows), or nullptr.
template <class T>
T *findRoom(RoomHost &host)
{
    QWidget *owner = host.ownerWindow();
    return owner ? owner->findChild<T *>() : nullptr;
}

}  // namespace varnel::app
