// The application counts a dump against the registers it expects every model to
// report: the simulated device of each catalogue model must report exactly
// those, so that its dump reaches the total and none is left missing.
#include "simulator/sim_fixture.h"

#include "device/registers/dump_progress.h"

using namespace varnel;
using namespace varnel::sim;

TEST(SimDumpProgress, EveryModelsDumpReachesTheTotal)
{
    for (const ModelProfile &profile : modelCatalogue()) {
        DeviceModel device(profile);
        DumpProgress progress;
        const std::vector<std::string> lines = device.dumpLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + 1 == lines.size()) {  // before "#0": everything has come
                EXPECT_EQ(progress.missing(), 0) << profile.code;
            }
            progress.lineArrived(std::string_view(lines[i]).substr(0, lines[i].size() - 2), {});
        }
        EXPECT_EQ(progress.arrived(), DumpProgress::total()) << profile.code;
        EXPECT_EQ(progress.state(), DumpProgress::State::Idle) << profile.code;
    }
}
