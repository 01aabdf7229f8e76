// The store timing: byte counts, expected seconds and the measured tempo with the
// figures of a real store, the timing file, the recording-time text, and the store
// cycle's reaction to LSTORE reports.
#include "logos/storing/store_cycle.h"
#include "logos/storing/store_timing.h"

#include "core/settings/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::logos;

TEST(StoreTiming, BytesOfStillAndAnimatedCaptures)
{
    // A still costs width × height × 3 bytes and ignores the frame count: 200 × 100 × 3 = 60000.
    EXPECT_EQ(storeBytes(false, 200, 100, 10), 60000u);
    // 5000 pixels make 14 blocks of 384.
    EXPECT_EQ(storeBytes(true, 100, 50, 10), 161280u);
    // Exactly 384 pixels make one block: 384 × 3 = 1152.
    EXPECT_EQ(storeBytes(true, 384, 1, 1), 1152u);
    // The largest capture does not wrap.
    EXPECT_EQ(storeBytes(true, 65535, 65535, 255), ((65535ull * 65535 + 383) / 384) * 384 * 255 * 3);
}

TEST(StoreTiming, ExpectedSeconds)
{
    // By the formula below: 60000 × 240 ÷ 6553600 + 1 ≈ 3.2, giving 3.
    EXPECT_EQ(expectedSeconds(60000, 240), 3);
    // 161280 × 65535 does not fit 32 bits.
    EXPECT_EQ(expectedSeconds(161280, 65535), 1614);
    // Zero bytes still expect one second, the +1 of the formula.
    EXPECT_EQ(expectedSeconds(0, 240), 1);
    // Halves go to the even neighbour: 3276800 × 1 ÷ 6553600 + 1 = 1.5 → 2; 2.5 → 2.
    EXPECT_EQ(expectedSeconds(3276800, 1), 2);
    EXPECT_EQ(expectedSeconds(9830400, 1), 2);
    EXPECT_EQ(expectedSeconds(16384000, 1), 4);  // 3.5 → 4
    // With no tempo, or a negative one, the fallback is used.
    EXPECT_EQ(expectedSeconds(60000, std::nullopt), kFallbackSeconds);
    EXPECT_EQ(expectedSeconds(60000, -5), kFallbackSeconds);
    // The largest capture at the largest tempo must still give a positive count, so the arithmetic
    // is wide enough.
    EXPECT_GT(expectedSeconds(storeBytes(true, 65535, 65535, 255), 65535), 0);
}

TEST(StoreTiming, MeasuredTempo)
{
    // These figures fit (seconds − 1) × 6553600 ÷ bytes, the inverse of expectedSeconds: 9 ×
    // 6553600 ÷ 60000 = 983.04 → 983, and 1 × 6553600 ÷ 60000 ≈ 109.2 → 109.
    EXPECT_EQ(measuredTempo(10, 60000), 983);
    EXPECT_EQ(measuredTempo(2, 60000), 109);
    // Nothing measured: no bytes, or not two whole seconds.
    EXPECT_EQ(measuredTempo(10, 0), std::nullopt);
    EXPECT_EQ(measuredTempo(1, 60000), std::nullopt);
    EXPECT_EQ(measuredTempo(0, 60000), std::nullopt);
    EXPECT_EQ(measuredTempo(-3, 60000), std::nullopt);
    // A quick store of a large capture still gives a usable tempo.
    EXPECT_EQ(measuredTempo(2, 4000000000ull), 1);
}

TEST(TimingFile, LinesKeepBothKeys)
{
    using namespace timing_file;
    // Only mode 2 maps to the animated key. Every other mode tried, including 0 and 3, maps to the
    // fixed key.
    EXPECT_STREQ(keyOfMode(2), kAnimatedKey);
    for (std::uint32_t m : {1u, 3u, 0u})
        EXPECT_STREQ(keyOfMode(m), kFixedKey);
    // On empty lines both keys are written, the other one with its default 65535. On existing
    // lines the value is replaced in place, keeping order and unrelated lines.
    EXPECT_EQ(withValue({}, kFixedKey, 983), (std::vector<std::string>{"TempoFixedLogo=983", "TempoAnimatedLogo=65535"}));
    EXPECT_EQ(withValue({"TempoAnimatedLogo=7000", "TempoFixedLogo=240", "Other=1"}, kFixedKey, 500),
              (std::vector<std::string>{"TempoAnimatedLogo=7000", "TempoFixedLogo=500", "Other=1"}));
    // Spaces around key and value are ignored, but the key must match exactly; a longer key with
    // the same prefix does not count.
    EXPECT_EQ(valueOf({" TempoFixedLogo = 12 "}, kFixedKey), "12");
    EXPECT_EQ(valueOf({"TempoFixedLogoX=12"}, kFixedKey), std::nullopt);
    EXPECT_EQ(parseTempo("240"), 240);
    EXPECT_EQ(parseTempo(" -3 "), -3);
    // Only whole signed integers are accepted: empty text, trailing characters, decimals and
    // values too large are all refused.
    for (const char *bad : {"", "abc", "12x", "1.5", "99999999999999999999"})
        EXPECT_EQ(parseTempo(bad), std::nullopt) << bad;
}

TEST(TimingFile, MissingFileIsWrittenWithDefaultsAndRewritesKeepTheOtherKey)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(app::kLogoFileName);
    StoreTimingFile file(path);
    // Asking for a tempo when the file is missing creates it with defaults: 65535 for animated,
    // 240 for fixed.
    EXPECT_EQ(file.tempo(timing_file::kAnimatedKey), 65535);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(file.tempo(timing_file::kFixedKey), 240);
    // store returns an empty string on success.
    EXPECT_TRUE(file.store(timing_file::kFixedKey, 983).isEmpty());
    EXPECT_EQ(file.tempo(timing_file::kFixedKey), 983);
    EXPECT_EQ(file.tempo(timing_file::kAnimatedKey), 65535);
    const app::TextFileLines lines = app::readTextLines(path);
    // The rewritten file keeps the animated line first, as in the default file.
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"TempoAnimatedLogo=65535", "TempoFixedLogo=983"}));
}

TEST(TimingFile, AValueThatIsNoNumberGivesNoTempo)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(app::kLogoFileName);
    ASSERT_TRUE(app::writeTextLines(path, {"TempoFixedLogo=fast", "TempoAnimatedLogo=100"}).isEmpty());
    StoreTimingFile file(path);
    // A non-numeric value gives no tempo, so the estimate falls back, while the other key is still
    // read.
    EXPECT_EQ(file.tempo(timing_file::kFixedKey), std::nullopt);
    EXPECT_EQ(expectedSeconds(60000, file.tempo(timing_file::kFixedKey)), kFallbackSeconds);
    EXPECT_EQ(file.tempo(timing_file::kAnimatedKey), 100);
}

TEST(RecordingTime, BoxText)
{
    // The expected strings fix the format "Ns-Mfps", with no ".0" on whole seconds.
    EXPECT_EQ(recordingTimeText(30, 40, 6000), "3s-30fps");
    EXPECT_EQ(recordingTimeText(5, 40, 6000), "0.5s-30fps");
    EXPECT_EQ(recordingTimeText(0, 20, 5000), "0s-50fps");    // e = 1
    EXPECT_EQ(recordingTimeText(10, 25, 6000), "1s-30fps");   // 1.5 → 2
    EXPECT_EQ(recordingTimeText(10, 1, 0), "1s-1fps");        // at least 1 fps
    EXPECT_EQ(recordingTimeText(95, 40, 6000), "10s-30fps");  // one significant digit
}

namespace {
// Builds a device report from mode, whether a capture size is known and whether the device
// reported an abort. By default the size is known and there is no abort.
TStoreCycle::DeviceState state(std::uint32_t mode, bool sized = true, bool abort = false)
{
    return {mode, sized, abort};
}
}  // namespace

TEST(StoreCycle, AStoreStartsAndEndsOnlyOnChanges)
{
    TStoreCycle c;
    // A dump reporting "LR0" with nothing running does nothing.
    EXPECT_EQ(c.reported(0, state(1)), TStoreCycle::Actions{});
    // A report of 1 while idle starts a store and opens the progress bar, but neither requeries
    // nor ends.
    const TStoreCycle::Actions start = c.reported(1, state(1));
    EXPECT_TRUE(start.started && start.openBar);
    EXPECT_FALSE(start.requery || start.ended);
    EXPECT_EQ(c.reported(1, state(1)), TStoreCycle::Actions{});  // repeated: nothing again
    // While a still-logo store runs, each second is counted and second returns true.
    EXPECT_TRUE(c.second(1));
    EXPECT_TRUE(c.second(1));
    EXPECT_EQ(c.seconds(), 2);
    const TStoreCycle::Actions end = c.reported(0, state(1));
    // The change back to 0 ends the store, asks for a requery and calibrates from the two counted
    // seconds.
    EXPECT_TRUE(end.requery && end.ended && end.calibrate);
    EXPECT_FALSE(end.modeToUse);
    EXPECT_EQ(c.reported(0, state(1)), TStoreCycle::Actions{});
    // Once ended, seconds are no longer counted.
    EXPECT_FALSE(c.second(1));
}

TEST(StoreCycle, EndTable)
{
    struct Case {
        const char *what;
        std::uint32_t mode;
        bool sized, abortReported, abortPressed;
        bool openBar, modeToUse, calibrate;
    };
    // Calibration happens only for modes 1–3 with a known size and no abort of either kind. Erase
    // modes 4 and 5 open no bar and set modeToUse, and mode 0 does neither.
    const std::vector<Case> cases{
        {"still logo", 1, true, false, false, true, false, true},
        {"animated logo", 2, true, false, false, true, false, true},
        {"frame", 3, true, false, false, true, false, true},
        {"erase logo", 4, true, false, false, false, true, false},
        {"erase frame", 5, true, false, false, false, true, false},
        {"no capture size", 1, false, false, false, true, false, false},
        {"device aborted", 1, true, true, false, true, false, false},
        {"operator aborted", 1, true, false, true, true, false, false},
        {"use mode", 0, true, false, false, true, false, false},
    };
    for (const Case &k : cases) {
        TStoreCycle c;
        EXPECT_EQ(c.reported(1, state(k.mode, k.sized, k.abortReported)).openBar, k.openBar) << k.what;
        if (k.abortPressed)
            c.abortPressed();
        const TStoreCycle::Actions end = c.reported(0, state(k.mode, k.sized, k.abortReported));
        EXPECT_EQ(end.modeToUse, k.modeToUse) << k.what;
        EXPECT_EQ(end.calibrate, k.calibrate) << k.what;
        // The abort flag is cleared when the store ends, so it never carries into the next one.
        EXPECT_FALSE(c.aborted()) << k.what;  // the flag lasts one store
    }
}

TEST(StoreCycle, ErasesCountNoSecondsAndALostLinkEndsNothing)
{
    TStoreCycle c;
    c.reported(1, state(4));
    // Erase stores count no seconds, so they give nothing to calibrate from.
    EXPECT_FALSE(c.second(4));
    EXPECT_EQ(c.seconds(), 0);
    // A lost link stops the cycle without reporting an end.
    c.linkLost();
    EXPECT_FALSE(c.running());
    // After the reconnect the dump's "LR0" is no end of a store.
    EXPECT_EQ(c.reported(0, state(1)), TStoreCycle::Actions{});
}
