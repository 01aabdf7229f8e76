// The identity registers the simulated device reports: the model's own by
// default, and the firmware version, register-set version and option bits a
// profile sets (what varnel-sim's --firmware, --protocol and --options change).
#include "simulator/sim_fixture.h"

#include <algorithm>

using namespace varnel;
using namespace varnel::sim;
using namespace varnel::sim::test;

namespace {

std::string answer(DeviceModel &device, std::string_view request)
{
    std::string out;
    SimSession session(device, [&out](std::string_view t, bool) { out += t; });
    session.receive(request);
    return out;
}

TEST(SimIdentity, DefaultsOfTheModel)
{
    DeviceModel device(*findModel("VRK610"));
    EXPECT_EQ(answer(device, "xV"), "xV13\r\n");
    EXPECT_EQ(answer(device, "xU"), "xU" + std::to_string(device.profile().firmware) + "\r\n");
}

TEST(SimIdentity, ProfileSetsVersionsAndOptions)
{
    ModelProfile profile = *findModel("TBE310");
    profile.protocol = 14;
    profile.firmware = 0x0109;
    profile.options = 2;
    DeviceModel device(profile);
    EXPECT_EQ(answer(device, "xV"), "xV14\r\n");
    EXPECT_EQ(answer(device, "xU"), "xU265\r\n");
    EXPECT_EQ(answer(device, "yo"), "yo2\r\n");
    EXPECT_EQ(answer(device, "5xV"), "xV14\r\n");  // read-only: refused, the value kept
    const std::vector<std::string> dump = device.dumpLines();
    for (const char *line : {"xV14\r\n", "xU265\r\n", "yo2\r\n"})
        EXPECT_NE(std::find(dump.begin(), dump.end(), line), dump.end()) << line;
}

}  // namespace
