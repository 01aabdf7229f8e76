#include "widgets/room/room.h"

#include <array>
#include <string>

namespace varnel::app {

std::string_view boundHandlerName(EventId event)
{
    // Built once from the register table; the hub keeps views of these names.
    static const std::array<std::string, kEventCount> names = [] {
        std::array<std::string, kEventCount> all;
        for (int e = 0; e < kEventCount; ++e) {
            const std::string_view name = eventName(EventId(e));
            if (name.size() > 2)
                all[std::size_t(e)] = "VRK_610_d1" + std::string(name.substr(2));
        }
        return all;
    }();
    return event < names.size() ? std::string_view(names[event]) : std::string_view();
}

}  // namespace varnel::app
