// The dump's progress is what the please-wait panel and the status bar show
// while the device reports every register: these tests hold what counts (each
// register of the dump once, however often it comes), what starts and ends a
// dump, and when a dump that stopped sending is called stalled.
#include "device/registers/dump_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varnel;
using namespace std::chrono_literals;

namespace {

using State = DumpProgress::State;
// Each step's time is t0 plus its milliseconds, so the tests depend only on the gaps between
// steps, never on where the clock starts.
const DumpProgress::TimePoint t0{};

/// A line at `ms`, or (line nullptr) a tick of the timer at `ms`.
struct Step {
    int ms;
    // When this is nullptr, run() calls tick() instead of lineArrived(), and the text is never
    // read.
    const char *line;
};

// The steps to feed a fresh DumpProgress, then the state and arrived count it must end with; name
// tags each failure.
struct Row {
    const char *name;
    std::vector<Step> steps;
    State state;
    int arrived;
};

// Steps go in vector order, so several steps with the same ms are delivered at one instant, in the
// order listed.
void run(DumpProgress &p, const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        const auto now = t0 + std::chrono::milliseconds(s.ms);
        if (s.line)
            p.lineArrived(s.line, now);
        else
            p.tick(now);
    }
}

}  // namespace

TEST(DumpProgress, CountsEachRegisterOfTheDumpOnce)
{
    // Only distinct registers count, not lines. #1, CN3, CN4, CN3 gives 1 because CN3 and CN4 are
    // one register with the values 3 and 4. CN3, cn2, DEV41 gives 3 because the case of a code
    // picks a different register. Channel blocks work the same way: PC1, PE1, PC2, PE0, PC0 gives
    // 2. A new #1 clears the count, while #0 keeps it.
    const Row rows[] = {
        {"reports before #1 are no dump", {{0, "CN3"}, {0, "DEV41"}}, State::Idle, 0},
        {"#1 starts at nothing", {{0, "#1"}}, State::Reading, 0},
        {"distinct registers", {{0, "#1"}, {0, "CN3"}, {0, "cn2"}, {0, "DEV41"}}, State::Reading, 3},
        {"a repeat counts once", {{0, "#1"}, {0, "CN3"}, {0, "CN4"}, {0, "CN3"}}, State::Reading, 1},
        {"channel blocks count each register once",
         {{0, "#1"}, {0, "PC1"}, {0, "PE1"}, {0, "PC2"}, {0, "PE0"}, {0, "PC0"}},
         State::Reading,
         2},
        {"lines of no register", {{0, "#1"}, {0, "zz9"}, {0, "CN3x"}, {0, ""}, {0, "CN-1"}}, State::Reading, 0},
        {"the controller markers are no part of it", {{0, "#1"}, {0, "NULL"}, {0, "NULL5"}}, State::Reading, 0},
        {"#0 ends it, its count stays", {{0, "#1"}, {0, "CN3"}, {0, "#0"}}, State::Idle, 1},
        {"reports after #0 are no dump", {{0, "#1"}, {0, "#0"}, {0, "CN3"}}, State::Idle, 0},
        {"a second dump starts again",
         {{0, "#1"}, {0, "CN3"}, {0, "cn2"}, {0, "#0"}, {0, "#1"}, {0, "CN3"}},
         State::Reading,
         1},
        {"#1 within a dump starts again", {{0, "#1"}, {0, "CN3"}, {0, "cn2"}, {0, "#1"}}, State::Reading, 0},
        {"a query-all value other than 0 or 1 changes nothing", {{0, "#1"}, {0, "CN3"}, {0, "#2"}}, State::Reading, 1},
    };
    for (const Row &r : rows) {
        DumpProgress p;
        run(p, r.steps);
        EXPECT_EQ(p.state(), r.state) << r.name;
        EXPECT_EQ(p.arrived(), r.arrived) << r.name;
        // missing() must equal total() minus arrived() in every row, Idle rows included.
        EXPECT_EQ(p.missing(), DumpProgress::total() - r.arrived) << r.name;
    }
}

TEST(DumpProgress, StallsWhenNothingOfTheDumpComes)
{
    // The bound's count is used directly as milliseconds in the steps below.
    const int stall = int(DumpProgress::kStallAfter.count());
    // The bound runs from the last dump line that feeds the timer, and reaching it exactly stalls:
    // with CN3 at 100, a tick at 100 + stall gives Stalled and one millisecond earlier gives
    // Reading. DEV41 adds to the count (2) but leaves the timer where CN3 set it. A repeated CN3
    // restarts the timer without adding, and a new dump line after a stall returns to Reading.
    const Row rows[] = {
        {"just before the bound", {{0, "#1"}, {100, "CN3"}, {100 + stall - 1, nullptr}}, State::Reading, 1},
        {"at the bound", {{0, "#1"}, {100, "CN3"}, {100 + stall, nullptr}}, State::Stalled, 1},
        {"right after #1", {{0, "#1"}, {stall, nullptr}}, State::Stalled, 0},
        // The answers to the driver's polls say the device is there, not that it dumps.
        {"poll answers do not keep it going",
         {{0, "#1"}, {0, "CN3"}, {2000, "DEV41"}, {stall, nullptr}},
         State::Stalled,
         2},
        {"a repeat keeps it going", {{0, "#1"}, {0, "CN3"}, {2500, "CN3"}, {2500 + stall - 1, nullptr}}, State::Reading, 1},
        {"a stalled dump reads on",
         {{0, "#1"}, {0, "CN3"}, {stall, nullptr}, {stall + 500, "cn2"}},
         State::Reading,
         2},
        {"and can stall again",
         {{0, "#1"}, {stall, nullptr}, {stall + 500, "cn2"}, {2 * stall + 500, nullptr}},
         State::Stalled,
         1},
        {"#0 after the stall ends it", {{0, "#1"}, {stall, nullptr}, {stall + 10, "#0"}}, State::Idle, 0},
        {"no dump, no stall", {{0, "CN3"}, {10 * stall, nullptr}}, State::Idle, 0},
        {"an ended dump does not stall", {{0, "#1"}, {0, "#0"}, {10 * stall, nullptr}}, State::Idle, 0},
    };
    for (const Row &r : rows) {
        DumpProgress p;
        run(p, r.steps);
        EXPECT_EQ(p.state(), r.state) << r.name;
        EXPECT_EQ(p.arrived(), r.arrived) << r.name;
    }
}

TEST(DumpProgress, ALostDeviceEndsTheDump)
{
    DumpProgress p;
    run(p, {{0, "#1"}, {0, "CN3"}});
    // abandon() drops to Idle at once and keeps the count, and the late cn2 and a tick far past
    // any stall bound change neither.
    p.abandon();
    EXPECT_EQ(p.state(), State::Idle);
    run(p, {{100, "cn2"}, {100000, nullptr}});
    EXPECT_EQ(p.state(), State::Idle);
    EXPECT_EQ(p.arrived(), 1);
}

TEST(DumpProgress, TheTotalIsEveryRegisterTheDeviceAnswers)
{
    // Exactly three registers stay out of the dump, AMX, XCR and queryall, since the loop below
    // ties total() to the registers inDump() accepts.
    EXPECT_EQ(DumpProgress::total(), kRegisterCount - 3);
    for (Reg r : {Reg::AMX, Reg::XCR, Reg::queryall})
        EXPECT_FALSE(DumpProgress::inDump(idx(r))) << registerInfo(r).name;
    for (Reg r : {Reg::DEV, Reg::PCHAN, Reg::PENA, Reg::PADIP, Reg::IP4, Reg::IPPORT, Reg::NETMASK})
        EXPECT_TRUE(DumpProgress::inDump(idx(r))) << registerInfo(r).name;

    // One report of every register of the table brings the count to the total.
    DumpProgress p;
    p.lineArrived("#1", t0);
    for (int i = 0; i < kRegisterCount; ++i) {
        const RegisterInfo &info = registerInfo(std::uint16_t(i));
        // Each dump register is reported once, as its response code followed by the value 0, all
        // at t0.
        if (DumpProgress::inDump(std::uint16_t(i)))
            p.lineArrived(std::string(info.record.RespCode) + "0", t0);
    }
    EXPECT_EQ(p.arrived(), DumpProgress::total());
    EXPECT_EQ(p.missing(), 0);
}
