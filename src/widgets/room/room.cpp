#include "widgets/room/room.h"

#include <string>
#include <vector>

namespace varnel::app {

std::string_view boundHandlerName(EventId event)
{
    // Made once: the hub and the checks keep these views for the program's life.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(kEventCount);
        for (int e = 0; e < kEventCount; ++e) {
            const std::string_view name = eventName(static_cast<EventId>(e));
            if (name.size() > 2)
                all[std::size_t(e)] = "VRK_610_d1" + std::string(name.substr(2));
        }
        return all;
    }();
    return event < names.size() ? std::string_view(names[event]) : std::string_view();
}

}  // namespace varnel::app
