#pragma once
// One row per window, page and main-window region: how to create its room. The
// main window creates the regions and pages when it is built, start-up creates
// the windows in the order of the rows. Adding a window adds one row.

#include "widgets/room/room.h"

#include <vector>

namespace varnel::app {

enum class RoomKind {
    Window,  ///< a window created at start-up, in row order
    Region,  ///< a region of the main window, created with it
    Page,    ///< a page of the settings page set, created with the main window
};

struct RoomRow {
    RoomKind kind;
    /// Windows: the class name, which is also the window's object name.
    const char *className;
    /// Windows: the caption they are created with.
    const char *caption;
    /// Creates the room; nullptr for the main window itself.
    Room *(*create)(RoomContext &context, const RoomRow &row);
};

/// The application's rooms. Window rows come in start-up order, the main window first.
const std::vector<RoomRow> &defaultRooms();

}  // namespace varnel::app
