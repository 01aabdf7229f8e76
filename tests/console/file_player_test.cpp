// The text file player on a fake clock: lines cut at CR LF, CR or LF go out one
// per interval, without their line ends; pause keeps the time that was left; a
// held link keeps the line due until it is free; the buttons follow the state;
// direct send types every line followed by CR LF; overlong lines refuse the file.
#include "console/file_player.h"

#include <gtest/gtest.h>

using namespace varnel::console;
using namespace std::chrono;

namespace {

// A clock moved only by hand: the player reads the time solely through the function from fn(), so
// each test sets the exact millisecond at which a line falls due.
struct FakeClock {
    steady_clock::time_point now{};
    void advance(int ms) { now += milliseconds(ms); }
    TFilePlayer::Clock fn()
    {
        // The lambda holds this, so the FakeClock must outlive every player built from it and must
        // not be moved or copied afterwards.
        return [this] { return now; };
    }
};

/// Plays `player` to the end on `clock`, checking every millisecond; returns
/// each line with the time it left.
std::vector<std::pair<int, std::string>> playOut(TFilePlayer &player, FakeClock &clock, int limitMs = 100000)
{
    std::vector<std::pair<int, std::string>> sent;
    const auto start = clock.now;
    player.play();
    // A line is taken before the clock moves, so a line due at t ms is recorded at exactly t; the
    // loop ends at Finished or after limitMs + 1 checks.
    for (int t = 0; t <= limitMs && player.state() != TFilePlayer::State::Finished; ++t) {
        // Passing true says the link is free; take(false) would hold the due line back.
        if (auto line = player.take(true))
            sent.emplace_back(int(duration_cast<milliseconds>(clock.now - start).count()), *line);
        clock.advance(1);
    }
    return sent;
}

TEST(FilePlayer, LinesAtThePaceOfTheDial)
{
    struct Case {
        const char *text;
        int position;
        std::vector<std::pair<int, std::string>> sent;
    };
    // Each step of the dial adds 500 ms (1 is 500 ms, 2 is 1000, 4 is 2000, 11 is 5500) and
    // position 0 gives 1 ms. The first line leaves one interval after play, and each later line
    // one interval after the one before.
    const Case cases[] = {
        {"1PC\n2PC\n3PC\n", 1, {{500, "1PC"}, {1000, "2PC"}, {1500, "3PC"}}},
        {"1PC\r\n2PC\r\n3PC", 1, {{500, "1PC"}, {1000, "2PC"}, {1500, "3PC"}}},
        {"1PC\r2PC\r", 2, {{1000, "1PC"}, {2000, "2PC"}}},
        {"5HP", 11, {{5500, "5HP"}}},
        {"a\n\nb\n", 0, {{1, "a"}, {2, ""}, {3, "b"}}},  // an empty line takes its turn
        {"x\r\n", 4, {{2000, "x"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FakeClock clock;
        TFilePlayer player(c.text, clock.fn());
        player.setDialPosition(c.position);
        EXPECT_EQ(playOut(player, clock), c.sent);
        EXPECT_EQ(player.state(), TFilePlayer::State::Finished);
        EXPECT_EQ(player.progressPercent(), 100);
    }
}

TEST(FilePlayer, DialCaptions)
{
    FakeClock clock;
    TFilePlayer player("", clock.fn());
    // A new player starts at position 11, the slowest: 5500 ms.
    EXPECT_EQ(player.dialPosition(), 11);
    EXPECT_EQ(player.intervalMs(), 5500);
    EXPECT_EQ(player.caption(), "5.5 Second");
    const std::pair<int, const char *> cases[] = {{0, "0.001 Second"}, {1, "0.5 Second"}, {2, "1 Second"},
                                                  {7, "3.5 Second"}, {12, "5.5 Second"}, {-1, "0.001 Second"}};
    for (const auto &[position, caption] : cases) {
        player.setDialPosition(position);
        EXPECT_EQ(player.caption(), caption);
    }
}

TEST(FilePlayer, ButtonsFollowTheState)
{
    using B = TFilePlayer::Buttons;
    FakeClock clock;
    TFilePlayer player("1PC\n2PC\n", clock.fn());
    player.setDialPosition(1);
    // Before play and again after stop the four flags are the same. Once finishDirect is called,
    // all four are off.
    EXPECT_EQ(player.buttons(), (B{true, true, false, false}));
    player.play();
    EXPECT_EQ(player.buttons(), (B{false, false, true, true}));
    player.setPaused(true);
    EXPECT_EQ(player.buttons(), (B{false, false, true, true}));
    player.setPaused(false);
    player.stop();
    EXPECT_EQ(player.buttons(), (B{true, true, false, false}));
    // A stopped player gives no line even when the link is free.
    EXPECT_EQ(player.take(true), std::nullopt);
    player.finishDirect();
    EXPECT_EQ(player.buttons(), (B{false, false, false, false}));
}

TEST(FilePlayer, PauseKeepsTheTimeLeft)
{
    FakeClock clock;
    TFilePlayer player("1PC\n2PC\n", clock.fn());
    player.setDialPosition(2);  // 1000 ms
    player.play();
    // With 300 of the 1000 ms gone, pausing leaves 700 ms. While paused, nothing is due and
    // untilDue has no value.
    clock.advance(300);
    player.setPaused(true);
    clock.advance(5000);
    EXPECT_EQ(player.take(true), std::nullopt);
    EXPECT_EQ(player.untilDue(), std::nullopt);
    player.setPaused(false);
    EXPECT_EQ(player.untilDue(), milliseconds(700));
    clock.advance(699);
    EXPECT_EQ(player.take(true), std::nullopt);
    clock.advance(1);
    EXPECT_EQ(player.take(true), std::optional<std::string>("1PC"));
    // Once a line has left, the next one waits a full interval again.
    EXPECT_EQ(player.untilDue(), milliseconds(1000));
}

TEST(FilePlayer, HeldLinkKeepsTheLineDue)
{
    FakeClock clock;
    TFilePlayer player("1PC\n2PC\n", clock.fn());
    player.setDialPosition(1);
    player.play();
    clock.advance(500);
    // A held link leaves the line due rather than skipping it; untilDue stays at 0 however long
    // the hold lasts.
    EXPECT_EQ(player.take(false), std::nullopt);  // raw mode: nothing leaves
    clock.advance(4000);
    EXPECT_EQ(player.take(false), std::nullopt);
    EXPECT_EQ(player.untilDue(), milliseconds(0));
    EXPECT_EQ(player.take(true), std::optional<std::string>("1PC"));  // free again: at once
    // One of the two lines has left: 50 %.
    EXPECT_EQ(player.progressPercent(), 50);
    clock.advance(499);
    // The next interval counts from the moment the held line actually left, not from when it fell
    // due.
    EXPECT_EQ(player.take(true), std::nullopt);  // the pace restarts from then
    clock.advance(1);
    EXPECT_EQ(player.take(true), std::optional<std::string>("2PC"));
    EXPECT_EQ(player.state(), TFilePlayer::State::Finished);
}

TEST(FilePlayer, PlayAgainStartsFromTheFirstLine)
{
    FakeClock clock;
    TFilePlayer player("1PC\n2PC\n3PC\n", clock.fn());
    player.setDialPosition(1);
    player.play();
    clock.advance(500);
    EXPECT_EQ(player.take(true), std::optional<std::string>("1PC"));
    player.stop();
    // After stop, play starts again from the first line rather than resuming at the second.
    EXPECT_EQ(playOut(player, clock).front().second, "1PC");
}

TEST(FilePlayer, DirectTextEndsEveryLineWithCrLf)
{
    FakeClock clock;
    EXPECT_EQ(TFilePlayer("1PC\n2PC", clock.fn()).directText(), "1PC\r\n2PC\r\n");
    // Any line end in the file becomes CR LF, and a last line without one gets it too.
    EXPECT_EQ(TFilePlayer("1PC\r2PC\r\n", clock.fn()).directText(), "1PC\r\n2PC\r\n");
    EXPECT_EQ(TFilePlayer("", clock.fn()).directText(), "");
}

TEST(FilePlayer, EmptyFileFinishesAtOnce)
{
    FakeClock clock;
    TFilePlayer player("", clock.fn());
    player.play();
    EXPECT_EQ(player.state(), TFilePlayer::State::Finished);
}

TEST(FilePlayer, LineLengthIsCheckedBeforeAnythingIsSent)
{
    const std::string longest(TFilePlayer::kMaxLineLength, 'x');
    // A line exactly kMaxLineLength long passes; one character more refuses the whole file, and
    // the message names the line counting from 1.
    EXPECT_EQ(TFilePlayer::refusal("1PC\n" + longest + "\r\n2PC"), std::nullopt);
    const auto refused = TFilePlayer::refusal("1PC\n" + longest + "x\r\n2PC");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("Line 2"), std::string::npos);
    // The total size is checked too: a text longer than kMaxTextSize is refused even when every
    // line is empty.
    EXPECT_TRUE(TFilePlayer::refusal(std::string(TFilePlayer::kMaxTextSize + 1, '\n')).has_value());
}

}  // namespace
