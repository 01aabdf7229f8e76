// Each fault flag does what it says, repeatably for a given seed: latency,
// answers in pieces, dropped answers, garbage lines, NAKs during transfers,
// silence and hang-up after a while.
#include "faults.h"
#include "hex_record.h"
#include "simulator/sim_fixture.h"

#include "device/registers/response_matcher.h"

using namespace varnel;
using namespace varnel::sim;
using namespace varnel::sim::test;

namespace {

// Concatenates the pieces a shaper handed out, so a test can compare the whole stream however it
// was split.
std::string joined(const std::vector<std::string> &pieces)
{
    std::string all;
    for (const auto &p : pieces)
        all += p;
    return all;
}

// Builds n register reports "HP0\r\n", "HP1\r\n" and so on, the number wrapping at 256: i = 300
// gives "HP44\r\n".
std::vector<std::string> someLines(int n)
{
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back("HP" + std::to_string(i % 256) + "\r\n");
    return lines;
}

TEST(SimFaults, NoFaultPassesEverythingAtOnce)
{
    // With a default FaultConfig nothing is delayed, split, dropped or added, so every submitted
    // line is due at once.
    FaultShaper shaper(FaultConfig{}, 0);
    shaper.reset(0);
    for (const auto &l : someLines(50))
        shaper.submit(l, true, 0);
    std::string expected;
    for (const auto &l : someLines(50))
        expected += l;
    // All 50 lines were submitted at time 0 and are taken at 0, so they come out together as one
    // piece.
    const auto pieces = shaper.takeDue(0);
    EXPECT_EQ(pieces.size(), 1u);
    EXPECT_EQ(joined(pieces), expected);
    EXPECT_FALSE(shaper.silent(1000000));
    EXPECT_FALSE(shaper.closeDue(1000000));
}

TEST(SimFaults, LatencyHoldsAnswersBack)
{
    FaultConfig config;
    config.latencyMs = 250;
    FaultShaper shaper(config, 0);
    // reset marks the peer's arrival, and latency counts from each submit time: 1000 + 250 = 1250
    // for the report, 1100 + 250 = 1350 for the transfer reply.
    shaper.reset(1000);
    shaper.submit("DEV41\r\n", true, 1000);
    shaper.submit(".1\r", false, 1100);
    EXPECT_TRUE(shaper.takeDue(1249).empty());
    EXPECT_EQ(joined(shaper.takeDue(1250)), "DEV41\r\n");
    EXPECT_TRUE(shaper.takeDue(1349).empty());
    EXPECT_EQ(joined(shaper.takeDue(1350)), ".1\r");
}

TEST(SimFaults, SplitAnswersArriveInOrderedPiecesApart)
{
    FaultConfig config;
    config.split = true;
    config.seed = 42;
    FaultShaper shaper(config, 0);
    shaper.reset(0);
    std::string expected;
    for (const auto &l : someLines(40)) {
        shaper.submit(l, true, 0);
        expected += l;
    }
    std::string got;
    int writes = 0;
    std::int64_t t = 0;
    // Steps one millisecond at a time until nothing is pending; the 100000 ms cap ends the loop
    // even if the shaper never empties.
    for (; t < 100000 && shaper.pending(); ++t) {
        const auto pieces = shaper.takeDue(t);
        EXPECT_LE(pieces.size(), 1u) << "two pieces due at the same moment at " << t;
        writes += static_cast<int>(pieces.size());
        got += joined(pieces);
    }
    EXPECT_EQ(got, expected);
    // 40 lines, each split into at least two pieces, take at least 80 separate takes.
    EXPECT_GE(writes, 80);  // every line in at least two pieces
}

TEST(SimFaults, DroppedShareIsAboutAsAskedAndRepeatable)
{
    FaultConfig config;
    config.dropShare = 0.25;
    config.seed = 7;
    // Each call builds a fresh shaper from the same config, so the same seed must drop the same
    // lines both times.
    auto run = [&] {
        FaultShaper shaper(config, 0);
        shaper.reset(0);
        for (const auto &l : someLines(2000))
            shaper.submit(l, true, 0);
        shaper.submit(".1\r", false, 0);  // transfer replies are never dropped
        return joined(shaper.takeDue(0));
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    const auto kept = linesOf(first).size();
    // A share of 0.25 of 2000 lines keeps about 1500; the bounds allow 100 either way.
    EXPECT_GT(kept, 1400u);
    EXPECT_LT(kept, 1600u);
    // Submitted last, the transfer reply must be the final three characters of the output.
    EXPECT_EQ(first.substr(first.size() - 3), ".1\r");
    config.seed = 8;
    // Another seed drops a different set of lines, so the output differs.
    EXPECT_NE(first, run());
}

TEST(SimFaults, GarbageLinesMatchNoRegister)
{
    FaultConfig config;
    config.garbageShare = 0.5;
    FaultShaper shaper(config, 0);
    shaper.reset(0);
    for (const auto &l : someLines(400))
        shaper.submit(l, true, 0);
    int garbage = 0;
    int answers = 0;
    // Lines that matchLine recognises count as answers; every other line must be garbage starting
    // with '~', at most 10 characters, without a dot, colon or line end.
    for (const std::string &line : linesOf(joined(shaper.takeDue(0)))) {
        if (matchLine(line)) {
            ++answers;
            continue;
        }
        ++garbage;
        EXPECT_EQ(line[0], '~');
        EXPECT_LE(line.size(), 10u) << line;
        EXPECT_EQ(line.find_first_of(".:\r\n"), std::string::npos) << line;
    }
    EXPECT_EQ(answers, 400);  // nothing lost
    // A share of 0.5 over 400 answers gives about 200 garbage lines; the bounds allow 60 either
    // way.
    EXPECT_GT(garbage, 140);
    EXPECT_LT(garbage, 260);
}

TEST(SimFaults, SilentAndCloseCountFromThePeersArrival)
{
    FaultConfig config;
    config.silentAfterS = 3;
    config.closeAfterS = 5;
    FaultShaper shaper(config, 0);
    // The silence and hang-up times count from reset: 10000 + 3000 = 13000 and 10000 + 5000 =
    // 15000.
    shaper.reset(10000);
    EXPECT_FALSE(shaper.silent(12999));
    EXPECT_TRUE(shaper.silent(13000));
    EXPECT_FALSE(shaper.closeDue(14999));
    EXPECT_TRUE(shaper.closeDue(15000));
    shaper.submit("DEV41\r\n", true, 13000);  // nothing leaves a silent link
    EXPECT_TRUE(shaper.takeDue(20000).empty());
    shaper.reset(20000);  // a new peer starts afresh
    EXPECT_FALSE(shaper.silent(22000));
    shaper.submit("DEV41\r\n", true, 22000);
    EXPECT_EQ(joined(shaper.takeDue(22000)), "DEV41\r\n");
}

TEST(SimFaults, NakShareRefusesValidRecordsWithoutApplyingThem)
{
    // A peer with a NAK share of 0.3 and seed 99; after "6LM" each record is answered ".1\r" or
    // ".0\r".
    SimPeer peer("VRK610", 0.3, 99);
    peer.send("6LM");
    const std::string header = buildRecord(0x02, 1, {0x02, 1});
    const std::string size = buildRecord(0x02, 2, {0, 1, 0, 1});
    int naks = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string answer = peer.send(header + "\r\n");
        if (answer == ".0\r")
            ++naks;
        else
            ASSERT_EQ(answer, ".1\r");
    }
    // Of 1000 identical header records about 300 should be refused.
    EXPECT_GT(naks, 250);
    EXPECT_LT(naks, 350);
    // a refused record is not applied: retrying until accepted completes the picture
    auto until = [&](const std::string &rec) {
        // Resends a record up to 100 times and returns false only if every try is refused.
        for (int i = 0; i < 100; ++i)
            if (peer.send(rec + "\r\n") == ".1\r")
                return true;
        return false;
    };
    ASSERT_TRUE(until(size));
    ASSERT_TRUE(until(buildRecord(0x02, 5, {1, 0, 0})));
    ASSERT_TRUE(until(buildRecord(0x02, 3)));
    ASSERT_TRUE(until(buildRecord(0x00, 0x01, {9})));
    ASSERT_TRUE(until(buildRecord(0x00, 0x02, {8})));
    ASSERT_TRUE(until(buildRecord(0x00, 0x23, {7})));
    // After the end record, picture memory {false, 1} must hold exactly the three data bytes, each
    // sent through refused retries.
    peer.send(":00000001FF\r\n");
    ASSERT_TRUE(peer.device.memory({false, 1}));
    EXPECT_EQ(peer.device.memory({false, 1})->rgb, (std::vector<std::uint8_t>{9, 8, 7}));

    // the same seed refuses the same records
    SimPeer a("VRK610", 0.3, 5), b("VRK610", 0.3, 5);
    // Both peers share seed 5, so every header exchange must get the same answer from each.
    a.send("6LM");
    b.send("6LM");
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.send(header + "\r\n"), b.send(header + "\r\n"));
}

}  // namespace
