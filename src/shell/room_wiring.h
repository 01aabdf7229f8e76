#pragma once
// The edges between rooms, in one place. A room that offers something emits a
// signal or has a setter; a room that needs something of another is given it
// here, once every room exists and before any room's initialise(). Rooms never
// look each other up; a room that is missing (a test builds only some) simply
// gets no edge.

#include "widgets/room/room.h"

#include <vector>

namespace varnel::app {

class TForm_Main_VarnelOrla;

void wireRooms(TForm_Main_VarnelOrla &mainWindow, const std::vector<Room *> &rooms);

}  // namespace varnel::app
