// The targeted faults strike exactly the place they name, the same way every
// run, and nowhere else: the first write of a register goes unanswered, a store
// never ends, one transfer record is always refused or never answered, a dump
// stops after so many lines. Where it helps, a faulty device is run beside a
// clean one on the same input and their output compared step by step.
#include "faults.h"
#include "hex_record.h"
#include "simulator/sim_fixture.h"

#include <cstring>

using namespace varnel;
using namespace varnel::sim;
using namespace varnel::sim::test;

namespace {

bool has(const std::string &out, const std::string &line) { return out.find(line + "\r\n") != std::string::npos; }

std::string line(const std::string &record) { return record + "\r\n"; }

const std::string kAbortRecord = buildRecord(0x04, 0);

constexpr std::int64_t kHourMs = 3600 * 1000;

TEST(SimTargetedFaults, RegisterIsNamedByCommandCodeOrMnemonic)
{
    EXPECT_EQ(registerNamed("CN"), idx(Reg::ICHNM));
    EXPECT_EQ(registerNamed("ICHNM"), idx(Reg::ICHNM));
    EXPECT_EQ(registerNamed("cn"), idx(Reg::ICHNP));  // codes differ by case alone
    EXPECT_EQ(registerNamed("LSTORE"), idx(Reg::LSTORE));
    EXPECT_EQ(registerNamed("#"), idx(Reg::queryall));
    EXPECT_FALSE(registerNamed("ichnm"));
    EXPECT_FALSE(registerNamed("C"));
    EXPECT_FALSE(registerNamed(""));
}

// --- the first write of a register goes unanswered -------------------------------------

struct Script {
    const char *name;
    const char *fault;               ///< the register the fault names
    std::vector<std::string> steps;  ///< text sent, or "+ms": the clock moves on
    std::size_t firstWrite;          ///< the step whose direct answer the fault takes away
    const char *answer;              ///< that answer, as a device without the fault gives it
};

void PrintTo(const Script &s, std::ostream *os) { *os << s.name; }

class UnansweredFirstWrite : public testing::TestWithParam<Script> {};

TEST_P(UnansweredFirstWrite, OnlyTheFirstWritesOwnAnswerIsMissing)
{
    const Script &s = GetParam();
    FaultConfig faults;
    faults.unansweredFirstWrite = registerNamed(s.fault);
    ASSERT_TRUE(faults.unansweredFirstWrite);
    SimPeer clean;
    SimPeer faulty("VRK610", faults);
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const std::string &step = s.steps[i];
        auto run = [&](SimPeer &peer) {
            return step[0] == '+' ? peer.after(std::stoll(step.substr(1))) : peer.send(step);
        };
        const std::string expected = run(clean);
        const std::string got = run(faulty);
        if (i == s.firstWrite) {
            const std::size_t n = std::strlen(s.answer);
            ASSERT_EQ(expected.substr(0, n), s.answer) << "step " << i << ": " << step;
            EXPECT_EQ(got, expected.substr(n)) << "step " << i << ": " << step;
        } else {
            EXPECT_EQ(got, expected) << "step " << i << ": " << step;
        }
        EXPECT_EQ(faulty.session.rawMode(), clean.session.rawMode()) << "step " << i << ": " << step;
    }
    // the unanswered write was taken all the same
    for (std::uint16_t index : {*faults.unansweredFirstWrite, idx(Reg::ICHM), idx(Reg::ICHP), idx(Reg::TBAR)})
        EXPECT_EQ(faulty.device.value(index), clean.device.value(index)) << registerInfo(index).name;
}

std::vector<Script> scripts()
{
    const std::vector<std::string> mainSource = {"CN", "5HP", "3cn", "3CN", "+400", "CN", "4CN", "+400", "5CN"};
    return {
        {"ByCode", "CN", mainSource, 3, "CN3\r\n"},
        {"ByMnemonic", "ICHNM", mainSource, 3, "CN3\r\n"},
        {"CaseOfTheCode", "cn", {"3CN", "+400", "3cn", "+400", "4cn", "+400"}, 2, "cn3\r\n"},
        // the device's own reports that follow the write still come
        {"OwnReportsStillFollow", "TP", {"TP", "50TP", "TP", "100TP", "0TP"}, 1, "TP50\r\n"},
        {"RefusedValue", "CN", {"13CN", "13CN", "2CN"}, 0, "CN1\r\n"},
        {"ValueTooLongForARegister", "HP", {"99999999999HP", "99999999999HP", "7HP"}, 0, "HP128\r\n"},
        {"RawModeEnteredSilently", "LM", {"LM", "6LM", line(kAbortRecord), "LM", "6LM"}, 1, ".1\r"},
    };
}

INSTANTIATE_TEST_SUITE_P(SimTargetedFaults, UnansweredFirstWrite, testing::ValuesIn(scripts()),
                         [](const testing::TestParamInfo<Script> &info) { return std::string(info.param.name); });

TEST(SimTargetedFaults, UnansweredFirstWriteHappensOncePerLinkWhateverPeersComeAndGo)
{
    FaultConfig faults;
    faults.unansweredFirstWrite = idx(Reg::HPOSM);
    SimPeer peer("VRK610", faults);
    std::string otherOut;
    SimSession other(peer.device, [&](std::string_view t, bool) { otherOut += t; }, faults, 2);

    EXPECT_EQ(peer.send("5HP"), "");
    peer.session.reset();  // a new peer on the same link: the fault is spent
    EXPECT_EQ(peer.send("6HP"), "HP6\r\n");
    other.receive("7HP");  // another link has its own first write
    EXPECT_EQ(otherOut, "");
    otherOut.clear();
    other.receive("8HP");
    EXPECT_EQ(otherOut, "HP8\r\n");
    EXPECT_EQ(peer.device.value(Reg::HPOSM), 8u);
}

// --- a store that never ends ----------------------------------------------------------------

struct StoreCase {
    const char *name;
    const char *setup;  ///< LMODE and LCURRENT
    MemoryRef memory;   ///< the memory the action changes on a device without the fault
};

void PrintTo(const StoreCase &c, std::ostream *os) { *os << c.name; }

class StoreNeverEnds : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreNeverEnds, LStoreStaysOneAndNoMemoryChanges)
{
    const StoreCase &c = GetParam();
    FaultConfig faults;
    faults.storeNeverEnds = true;
    SimPeer clean;
    SimPeer faulty("VRK610", faults);
    StoredPicture tiny;
    tiny.width = tiny.frameHeight = 1;
    tiny.rgb = {1, 2, 3};
    for (SimPeer *peer : {&clean, &faulty}) {
        peer->device.storePicture({false, 3}, tiny);
        peer->device.storePicture({true, 1}, tiny);
        peer->send(c.setup);
        peer->after(kHourMs);
    }
    const bool fullBefore = faulty.device.memory(c.memory).has_value();

    EXPECT_EQ(clean.send("1LR"), "LR1\r\n");
    EXPECT_EQ(faulty.send("1LR"), "LR1\r\n");
    ASSERT_TRUE(has(clean.after(kHourMs), "LR0"));  // without the fault the action ends
    ASSERT_NE(clean.device.memory(c.memory).has_value(), fullBefore);

    EXPECT_FALSE(has(faulty.after(kHourMs), "LR0"));
    EXPECT_EQ(faulty.device.memory(c.memory).has_value(), fullBefore);
    EXPECT_EQ(faulty.send("LR"), "LR1\r\n");
    EXPECT_EQ(faulty.send("0LR"), "LR1\r\n");  // refused: the device is still busy
    EXPECT_EQ(faulty.send("1LR"), "LR1\r\n");
    EXPECT_EQ(faulty.send("1Lr"), "Lr1\r\n");  // the abort is answered but ends nothing
    EXPECT_EQ(faulty.after(kHourMs), "Lr0\r\n");
    EXPECT_EQ(faulty.device.value(Reg::LSTORE), 1u);
    EXPECT_EQ(faulty.device.memory(c.memory).has_value(), fullBefore);
}

INSTANTIATE_TEST_SUITE_P(SimTargetedFaults, StoreNeverEnds,
                         testing::Values(StoreCase{"StillLogo", "1LM5LC", {false, 5}},
                                         StoreCase{"Frame", "3LM2LC", {true, 2}},
                                         StoreCase{"EraseOneLogo", "4LM3LC", {false, 3}},
                                         StoreCase{"EraseAllFrames", "5LM0LC", {true, 1}}),
                         [](const testing::TestParamInfo<StoreCase> &info) { return std::string(info.param.name); });

TEST(SimTargetedFaults, StoreNeverEndsLeavesOtherBusyRegistersAlone)
{
    FaultConfig faults;
    faults.storeNeverEnds = true;
    SimPeer peer("VRK610", faults);
    // the settings' STORE flag still rises and falls
    peer.send("5HP");
    EXPECT_TRUE(has(peer.after(DeviceModel::kStoreFlagDelayMs), "YS1"));
    EXPECT_TRUE(has(peer.after(DeviceModel::kStoreFlagMs), "YS0"));
    // other self-resetting commands end on time
    EXPECT_EQ(peer.send("1ES"), "ES1\r\n");
    EXPECT_TRUE(has(peer.after(DeviceModel::kEdidStoreMs), "ES0"));
    // a store the device refuses (no action selected) does not start the fault
    EXPECT_EQ(peer.send("1LR"), "LR0\r\n");
    EXPECT_EQ(peer.send("0LR"), "LR0\r\n");
}

// --- one transfer record always refused ----------------------------------------------------------

std::string header() { return buildRecord(0x02, 1, {0x02, 1}); }  // logo 1
std::string size1x1() { return buildRecord(0x02, 2, {0, 1, 0, 1}); }
std::string frames(int delay) { return buildRecord(0x02, 5, {1, 0, static_cast<std::uint8_t>(delay)}); }
const std::vector<std::string> kPixel = {buildRecord(0x02, 3), buildRecord(0x00, 0x01, {9}),
                                         buildRecord(0x00, 0x02, {8}), buildRecord(0x00, 0x23, {7})};
const std::string kEnd = buildRecord(0x01, 0);

class RefusedRecordAmongAlike : public testing::TestWithParam<int> {};

// Records 3 to 12 each set the frame delay: each is valid whatever came before,
// so every record but the refused one must be taken.
TEST_P(RefusedRecordAmongAlike, OnlyThatRecordAndItsRetriesAreRefused)
{
    const int n = GetParam();
    FaultConfig faults;
    faults.refuseRecord = n;
    SimPeer peer("VRK610", faults);
    ASSERT_EQ(peer.send("6LM"), ".1\r");
    std::vector<std::string> records = {header(), size1x1()};
    for (int i = 3; i <= 12; ++i)
        records.push_back(frames(100 + i));
    for (int i = 1; i <= 12; ++i) {
        const std::string &rec = records[static_cast<std::size_t>(i - 1)];
        if (i == n) {
            for (int attempt = 0; attempt < 5; ++attempt)
                EXPECT_EQ(peer.send(line(rec)), ".0\r") << "record " << i << " attempt " << attempt;
        } else {
            EXPECT_EQ(peer.send(line(rec)), ".1\r") << "record " << i;
        }
    }
    for (const std::string &rec : kPixel)
        ASSERT_EQ(peer.send(line(rec)), ".1\r");
    EXPECT_EQ(peer.send(line(kEnd)), "");
    const auto &stored = peer.device.memory({false, 1});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rgb, (std::vector<std::uint8_t>{9, 8, 7}));
    // the last frame delay taken: a refused record is not applied
    EXPECT_EQ(stored->delayMs, n == 12 ? 111 : 112);
}

INSTANTIATE_TEST_SUITE_P(SimTargetedFaults, RefusedRecordAmongAlike, testing::Values(3, 4, 8, 11, 12));

class RefusedRecordOfATransfer : public testing::TestWithParam<int> {};

// A sender that tries each record four times, then gives up with the abort
// record. Records 1..8 make a whole transfer (the end record last); 9 is
// beyond it, so the transfer goes through.
TEST_P(RefusedRecordOfATransfer, SenderGivesUpAtThatRecordInEveryTransfer)
{
    const int n = GetParam();
    std::vector<std::string> transfer = {header(), size1x1(), frames(0)};
    transfer.insert(transfer.end(), kPixel.begin(), kPixel.end());
    transfer.push_back(kEnd);
    ASSERT_EQ(transfer.size(), 8u);
    FaultConfig faults;
    faults.refuseRecord = n;
    SimPeer peer("VRK610", faults);
    for (int round = 0; round < 2; ++round) {  // numbering starts afresh with each "6LM"
        SCOPED_TRACE("transfer " + std::to_string(round + 1));
        ASSERT_EQ(peer.send("6LM"), ".1\r");
        for (int i = 1; i <= 8; ++i) {
            const std::string &rec = transfer[static_cast<std::size_t>(i - 1)];
            if (i < n) {
                EXPECT_EQ(peer.send(line(rec)), i == 8 ? "" : ".1\r") << "record " << i;
                continue;
            }
            for (int attempt = 0; attempt < 4; ++attempt)
                EXPECT_EQ(peer.send(line(rec)), ".0\r") << "record " << i << " attempt " << attempt;
            EXPECT_TRUE(peer.session.rawMode());  // even a refused end record ends nothing
            EXPECT_EQ(peer.send(line(kAbortRecord)), "");  // the next record is taken
            break;
        }
        EXPECT_FALSE(peer.session.rawMode());
        EXPECT_EQ(peer.send("?"), "DEV41\r\n");
    }
    const auto &stored = peer.device.memory({false, 1});
    EXPECT_EQ(stored.has_value(), n > 8);
    if (stored) {
        EXPECT_EQ(stored->rgb, (std::vector<std::uint8_t>{9, 8, 7}));
    }
}

INSTANTIATE_TEST_SUITE_P(SimTargetedFaults, RefusedRecordOfATransfer, testing::Range(1, 10));

TEST(SimTargetedFaults, GarbledRecordTakesNoNumberAndARetryKeepsItsOwn)
{
    FaultConfig faults;
    faults.refuseRecord = 3;
    SimPeer peer("VRK610", faults);
    ASSERT_EQ(peer.send("6LM"), ".1\r");
    ASSERT_EQ(peer.send(line(header())), ".1\r");
    ASSERT_EQ(peer.send(line(size1x1())), ".1\r");
    std::string garbled = frames(5);
    garbled.back() = garbled.back() == '0' ? '1' : '0';  // wrong checksum
    EXPECT_EQ(peer.send(line(garbled)), ".0\r");
    EXPECT_EQ(peer.send(line(frames(5))), ".0\r");  // record 3
    EXPECT_EQ(peer.send(line(frames(5))), ".0\r");  // its retry
    EXPECT_EQ(peer.send(line(frames(6))), ".1\r");  // record 4
    EXPECT_EQ(peer.send(line(frames(5))), ".1\r");  // record 5, though it holds what record 3 held
}

// --- one transfer record left unanswered -------------------------------------------------------

class UnansweredRecordOfATransfer : public testing::TestWithParam<int> {};

// The device falls silent at record n, retries included; the sender's abort is
// still taken, and the device answers the register protocol again at once.
TEST_P(UnansweredRecordOfATransfer, DeviceFallsSilentThereAndComesBackAfterTheAbort)
{
    const int n = GetParam();
    std::vector<std::string> transfer = {header(), size1x1(), frames(0)};
    transfer.insert(transfer.end(), kPixel.begin(), kPixel.end());
    FaultConfig faults;
    faults.unansweredRecord = n;
    SimPeer peer("VRK610", faults);
    for (int round = 0; round < 2; ++round) {  // numbering starts afresh with each "6LM"
        SCOPED_TRACE("transfer " + std::to_string(round + 1));
        ASSERT_EQ(peer.send("6LM"), ".1\r");
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(peer.send(line(transfer[static_cast<std::size_t>(i - 1)])), ".1\r") << "record " << i;
        const std::string &silent = transfer[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(peer.send(line(silent)), "");
        EXPECT_EQ(peer.send(line(silent)), "");  // a retry is not answered either
        EXPECT_EQ(peer.after(3000), "");
        EXPECT_TRUE(peer.session.rawMode());
        EXPECT_EQ(peer.send(line(kAbortRecord)), "");
        EXPECT_FALSE(peer.session.rawMode());
        EXPECT_EQ(peer.session.baudRate(), SimSession::kRegisterBaud);
        EXPECT_EQ(peer.send("?"), "DEV41\r\n");
    }
    EXPECT_FALSE(peer.device.memory({false, 1}).has_value());
}

INSTANTIATE_TEST_SUITE_P(SimTargetedFaults, UnansweredRecordOfATransfer, testing::Values(1, 2, 4, 7));

// --- a dump that stops ---------------------------------------------------------------------

TEST(SimTargetedFaults, DumpStopsAfterExactlyKLinesEveryTime)
{
    SimPeer clean;
    const std::vector<std::string> full = linesOf(clean.send("1#\r\n"));
    ASSERT_GT(full.size(), 20u);
    ASSERT_EQ(full.front(), "#1");
    ASSERT_EQ(full.back(), "#0");
    const int registers = static_cast<int>(full.size()) - 2;
    for (int k : {0, 1, 7, registers - 1, registers, registers + 5}) {
        SCOPED_TRACE("k = " + std::to_string(k));
        FaultConfig faults;
        faults.stopDumpAfter = k;
        SimPeer faulty("VRK610", faults);
        EXPECT_EQ(faulty.send("?"), "DEV41\r\n");
        const std::size_t shown = static_cast<std::size_t>(std::min(k, registers));
        std::string expected;
        for (std::size_t i = 0; i <= shown; ++i)
            expected += full[i] + "\r\n";
        for (int dump = 0; dump < 2; ++dump) {  // every dump stops at the same place
            EXPECT_EQ(faulty.send("1#\r\n"), expected);
            EXPECT_EQ(faulty.after(kHourMs), "");  // the rest never comes
            EXPECT_EQ(faulty.send("?"), "DEV41\r\n");  // other requests are answered
            EXPECT_EQ(faulty.send("HP"), "HP128\r\n");
        }
    }
}

}  // namespace
