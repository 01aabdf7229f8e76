// The sending worker driven step by step with a scripted driver and a hand
// clock: the documented record sequences, NAK handling, the time-outs and their
// result texts, the refusal limit, aborts, and that every ending restores the
// driver (handler, 9600 baud, MODE_VAR).
#include "device/transfer/script_driver.h"
#include "device/transfer/thread_frame_raw.h"

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::logos::test;

namespace {

// Fixture whose hand clock `now` moves only when a test adds to it; start() returns once 6LM is
// out and the worker waits for its answer.
struct SenderTest : ::testing::Test {
    ScriptDriver driver;
    WorkPicture picture;
    TThreadFrameRaw worker;
    std::int64_t now = 1000;

    void fill(int w, int h, QRgb colour)
    {
        picture.image = QImage(w, h, kWorkFormat);
        picture.image.fill(QColor(colour));
    }
    void start(std::uint8_t kind = kKindStillLogo, std::uint8_t slot = 1, std::uint8_t frames = 1)
    {
        worker.setDriver(&driver);
        worker.setWorkPicture(&picture);
        worker.setKindCode(kind);
        worker.setSlotIndex(slot);
        worker.setFrameCount(frames);
        worker.PrepareTransfer();
        worker.StartTransfer();
        settle(worker, now);
    }
    void answer(const std::string &text)
    {
        ASSERT_TRUE(driver.receiver) << "no receive handler installed";
        driver.receiver(text);
        settle(worker, now);
    }
    void ack() { answer(".1\r"); }
    void nak() { answer(".0\r"); }
    /// 6LM acknowledged, the pause passed: the header is out.
    void enterRaw()
    {
        ack();
        now += 100;
        settle(worker, now);
    }
    // Every ending checked here must close with the handler restored, then 9600 baud, then
    // MODE_VAR, in that order, and leave no receive handler behind.
    void expectRestored()
    {
        ASSERT_GE(driver.log.size(), 3u);
        const std::vector<std::string> tail(driver.log.end() - 3, driver.log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"restore", "baud 9600", "mode VAR"}));
        EXPECT_TRUE(worker.IsDone());
        EXPECT_FALSE(worker.IsBusy());
        EXPECT_FALSE(driver.receiver);
    }
};

}  // namespace

TEST_F(SenderTest, UniformStillLogoSendsOneGroupThenARepeatThenTheEnd)
{
    // 64 x 2 in one grey makes four groups of 32; the first is sent coded, and a repeat record
    // with 3 covers the other three.
    fill(64, 2, qRgb(0x80, 0x80, 0x80));
    start(kKindStillLogo, 1);
    EXPECT_EQ(driver.log, (std::vector<std::string>{"hook", "mode RAW", "send 6LM"}));
    ack();
    // The ACK of 6LM switches the rate to 115200 at once.
    EXPECT_EQ(driver.log.back(), "baud 115200");
    EXPECT_EQ(driver.sent().size(), 1u) << "the header waits for the pause";
    now += 100;
    settle(worker, now);
    // Eight ACKs answer header, size, frames, begin, red, green, blue and the repeat; the end
    // record then goes out and the driver is restored without waiting for its answer.
    for (int i = 0; i < 8; ++i)
        ack();
    EXPECT_EQ(driver.sent(), (std::vector<std::string>{
                                 "6LM", ":020001020201F8", BuildRecord(2, 2, std::vector<std::uint8_t>{0, 64, 0, 2}),
                                 ":03000502010000F5", ":00000302FB", ":0200110020804D", ":0200120020804C",
                                 ":0200330020802B", ":00000303FA", ":00000001FF"}));
    expectRestored();
    EXPECT_EQ(worker.ResultText(), "");
    EXPECT_DOUBLE_EQ(worker.ProgressPercent(), 100.0);
}

TEST_F(SenderTest, AnimationGroupsStopAtFrameBoundaries)
{
    picture.image = QImage(10, 6, kWorkFormat);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            picture.image.setPixel(x, y, qRgb(y * 10 + x, 0, 0));
    // Two frames of a 6-high picture are 3 rows, or 30 pixels each, so no group may reach 32.
    start(kKindAnimatedLogo | kKindKeyed, 9, 2);
    enterRaw();
    for (int i = 0; i < 4; ++i)  // header, size, frames, begin: the first red goes out
        ack();
    const auto sent = driver.sent();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[1], ":020001021309DF");
    EXPECT_EQ(sent[2], BuildRecord(2, 2, std::vector<std::uint8_t>{0, 10, 0, 3}));
    TransferMessage red;
    ASSERT_TRUE(ParseRecord(sent.back(), red));
    EXPECT_EQ(red.parameter, kRed);
    EXPECT_EQ(red.length, 30) << "a group ends with its frame";
    // Red holds y * 10 + x, so the first group's last byte is 29 and the second group starts at
    // 30.
    EXPECT_EQ(red.data[29], 29);
    ack();  // green
    ack();  // blue
    ack();  // second group's red
    TransferMessage next;
    ASSERT_TRUE(ParseRecord(driver.lastSent(), next));
    EXPECT_EQ(next.length, 30);
    EXPECT_EQ(next.data[0], 30);
}

TEST_F(SenderTest, NakAfterHeaderResendsAtOnceNakAfterGreenWaitsForAck)
{
    QImage img(4, 1, kWorkFormat);
    for (int x = 0; x < 4; ++x)
        img.setPixel(x, 0, qRgb(x, 10 + x, 20 + x));
    picture.image = img;
    start();
    enterRaw();
    const std::string header = driver.lastSent();
    // A refused header is sent again at once, so the third line sent repeats it.
    nak();
    EXPECT_EQ(driver.sent().size(), 3u);
    EXPECT_EQ(driver.lastSent(), header);
    for (int i = 0; i < 5; ++i)  // header, size, frames, begin, red
        ack();
    const std::string green = driver.lastSent();
    // Length 4 with plain green: four distinct values would not get shorter by coding.
    ASSERT_EQ(green.substr(0, 7), ":040002");
    const auto count = driver.sent().size();
    nak();
    EXPECT_EQ(driver.sent().size(), count) << "a NAKed green waits for a further ACK";
    ack();
    EXPECT_EQ(driver.lastSent(), green);
    ack();
    EXPECT_EQ(driver.lastSent().substr(0, 7), ":040023");
}

TEST_F(SenderTest, NoAnswerToRawModeTimesOutWithItsOwnResult)
{
    fill(2, 2, qRgb(1, 2, 3));
    start();
    // Nothing happens before 3000 ms; at 3000 the time-out starts the abort, whose record waits
    // out the 100 ms pause.
    now += 2999;
    settle(worker, now);
    EXPECT_EQ(driver.sent(), std::vector<std::string>{"6LM"});
    now += 1;
    settle(worker, now);
    EXPECT_EQ(driver.sent().size(), 1u) << "the abort record follows a pause";
    now += 100;
    settle(worker, now);
    EXPECT_EQ(driver.sent(), (std::vector<std::string>{"6LM", ":00000004FC"}));
    EXPECT_EQ(std::count(driver.log.begin(), driver.log.end(), "baud 115200"), 0) << "rate never switched";
    expectRestored();
    EXPECT_EQ(worker.ResultText(), kTextTimedOut);
}

TEST_F(SenderTest, BeginRecordGetsItsAllowanceThenTheUsualTimeout)
{
    fill(2, 2, qRgb(1, 2, 3));
    start();
    enterRaw();
    ack();
    ack();
    ack();  // begin is out
    ASSERT_EQ(driver.lastSent(), ":00000302FB");
    // The begin record waits kBeginAllowanceMs on top of the usual answer time-out; one
    // millisecond short of the sum the worker is still running.
    now += kBeginAllowanceMs + kAnswerTimeoutMs - 1;
    settle(worker, now);
    EXPECT_FALSE(worker.IsDone());
    now += 1;
    settle(worker, now);
    now += 100;
    settle(worker, now);
    EXPECT_EQ(driver.lastSent(), ":00000004FC");
    EXPECT_EQ(worker.ResultText(), kTextTimedOut);
    expectRestored();
}

TEST_F(SenderTest, RepeatedRefusalsOfOneRecordAbort)
{
    fill(2, 2, qRgb(1, 2, 3));
    start();
    enterRaw();
    ack();
    ack();
    ack();
    ack();  // red is out
    // The first kMaxRefusals - 1 refusals of red each send it again; the next one aborts.
    for (int i = 0; i < kMaxRefusals - 1; ++i) {
        nak();  // red is re-sent at once
        EXPECT_FALSE(worker.IsDone());
    }
    nak();
    now += 100;
    settle(worker, now);
    EXPECT_EQ(driver.lastSent(), ":00000004FC");
    EXPECT_EQ(worker.ResultText(), kTextRefused);
    expectRestored();

    // the green step's refusals count too, although an ACK comes between them
    driver.log.clear();
    start();
    enterRaw();
    // Each NAK of green waits, and the following ACK sends it again; the refusals add up across
    // those ACKs until the limit aborts.
    for (int i = 0; i < 5; ++i)
        ack();  // green is out
    for (int i = 0; i < kMaxRefusals; ++i) {
        nak();
        ack();
    }
    now += 100;
    settle(worker, now);
    EXPECT_EQ(driver.lastSent(), ":00000004FC");
    EXPECT_EQ(worker.ResultText(), kTextRefused);
}

TEST_F(SenderTest, UserAbortAndTerminationRestoreTheDriver)
{
    fill(40, 40, qRgb(9, 8, 7));
    start();
    enterRaw();
    ack();
    worker.StartTransfer();  // ignored while busy
    EXPECT_EQ(std::count(driver.log.begin(), driver.log.end(), "hook"), 1);
    // The abort text is set at once, before any cycle; the abort record follows the 100 ms pause.
    worker.AbortTransfer();
    EXPECT_EQ(worker.ResultText(), kTextAborted);
    settle(worker, now);
    now += 100;
    settle(worker, now);
    EXPECT_EQ(driver.lastSent(), ":00000004FC");
    expectRestored();

    // stopped mid-transfer without an abort request
    driver.log.clear();
    start();
    enterRaw();
    // Terminate sends the abort record and restores the driver within the call, with no cycles and
    // no pause.
    worker.Terminate();
    EXPECT_EQ(driver.lastSent(), ":00000004FC");
    expectRestored();

    // stopped before the start was even taken
    driver.log.clear();
    // The worker is set up again without a picture; terminating before any cycle undoes only the
    // hook, with no mode change and nothing sent.
    worker.setDriver(&driver);
    worker.PrepareTransfer();
    worker.StartTransfer();
    worker.Terminate();
    EXPECT_EQ(driver.log, (std::vector<std::string>{"hook", "restore"}));
}

TEST_F(SenderTest, PictureChangedUnderTheTransferAbortsWithThePosition)
{
    fill(40, 40, qRgb(9, 8, 7));
    start();
    enterRaw();
    for (int i = 0; i < 6; ++i)  // header .. begin, then the first group's red, green, blue
        ack();
    {
        std::lock_guard lock(picture.mutex);
        picture.image = QImage(2, 1, kWorkFormat);
    }
    // This ACK asks for the second group, which starts at x 32, row 0 of the 40-wide picture; the
    // shrunk picture no longer holds it, so the result text names that position.
    ack();
    now += 100;
    settle(worker, now);
    EXPECT_EQ(driver.lastSent(), ":00000004FC");
    EXPECT_EQ(worker.ResultText(), "32 0");
    expectRestored();
}

TEST_F(SenderTest, RefusedJobsSendNothing)
{
    worker.StartTransfer();  // no driver
    EXPECT_TRUE(worker.IsDone());
    EXPECT_EQ(worker.ResultText(), kTextFailure);

    // A width of 65536 is refused before anything reaches the driver, not even the hook.
    fill(65536, 1, qRgb(1, 1, 1));
    start();
    EXPECT_TRUE(worker.IsDone());
    EXPECT_EQ(worker.ResultText(), kTextTooLarge);
    EXPECT_TRUE(driver.log.empty());
}
