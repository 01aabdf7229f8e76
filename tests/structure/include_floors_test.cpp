// Every folder under src/ stands on a floor and includes only from its own
// floor or below; the window and surface folders of one floor never include one
// another (what one needs of another reaches it through the control layer or a
// signal the shell connects). This table is the one place the floors are written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWindowFloor = 4;
const std::map<std::string, int> kFloors = {
    {"device", 0}, {"core", 1}, {"control", 2}, {"widgets", 3},
    {"app", kWindowFloor}, {"picture", kWindowFloor}, {"logos", kWindowFloor},
    {"console", kWindowFloor}, {"remote", kWindowFloor},
    {"shell", 5},
};

struct Include {
    std::string file;    // relative to src/
    std::string target;  // as written between the quotes
};

std::string topFolder(const std::string &path)
{
    return path.substr(0, path.find('/'));
}

// Why an include breaks the floors, or nothing when it keeps them.
std::optional<std::string> fault(const Include &include)
{
    const std::string from = topFolder(include.file);
    const std::string to = topFolder(include.target);
    const auto fromFloor = kFloors.find(from);
    if (fromFloor == kFloors.end())
        return "is in a folder no floor names: " + from;
    const auto toFloor = kFloors.find(to);
    if (include.target.find('/') == std::string::npos || toFloor == kFloors.end())
        return std::nullopt;  // a generated header or one beside the file
    if (toFloor->second > fromFloor->second)
        return "reaches up from " + from + " to " + to;
    if (toFloor->second == kWindowFloor && fromFloor->second == kWindowFloor && from != to)
        return "reaches across from " + from + " to " + to;
    return std::nullopt;
}

std::vector<Include> includesUnder(const fs::path &root)
{
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> found;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".def")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, quoted))
                found.push_back({fs::relative(entry.path(), root).generic_string(), m[1]});
    }
    return found;
}

TEST(IncludeFloors, RulesOnHandMadeIncludes)
{
    struct Case {
        Include include;
        bool allowed;
    };
    const Case cases[] = {
        {{"core/settings/settings_file.cpp", "device/driver/vrk_610_d.h"}, true},
        {{"picture/effects/effect_keys.cpp", "widgets/room/room.h"}, true},
        {{"picture/effects/effect_keys.cpp", "picture/effects/effect_slots.h"}, true},
        {{"shell/room_registry.cpp", "logos/loader/logo_frame_load.h"}, true},
        {{"app/inputs/input_selection.cpp", "varnel_version.h"}, true},
        {{"device/driver/vrk_610_d.cpp", "core/model/model_catalogue.h"}, false},
        {{"control/show.cpp", "widgets/room/room.h"}, false},
        {{"widgets/room/room.h", "shell/main_window.h"}, false},
        {{"logos/layers/logo_area.cpp", "picture/transition/transition_page.h"}, false},
        {{"remote/server.cpp", "app/inputs/input_selection.h"}, false},
        {{"elsewhere/x.cpp", "device/driver/vrk_610_d.h"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!fault(c.include).has_value(), c.allowed) << c.include.file << " -> " << c.include.target;
}

TEST(IncludeFloors, EveryIncludeUnderSrcKeepsTheFloors)
{
    const std::vector<Include> includes = includesUnder(VARNEL_SOURCE_DIR);
    ASSERT_GT(includes.size(), 500u) << "the source tree was not found at " << VARNEL_SOURCE_DIR;
    for (const Include &include : includes)
        if (const auto why = fault(include))
            ADD_FAILURE() << include.file << " includes \"" << include.target << "\": " << *why;
}

}  // namespace
