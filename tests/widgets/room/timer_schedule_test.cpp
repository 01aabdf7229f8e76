// The main timer's schedule: every tick runs the half-second steps, every second
// tick also the one-second steps, always in step order whatever the order the
// duties were registered in; the shared blink flips once per second; a room's
// duties leave with it.
#include "widgets/room/timer_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varnel::app;

TEST(TimerScheduleTest, StepsRunInStepOrderAndOneSecondStepsEverySecondTick)
{
    TimerSchedule s;
    std::vector<std::string> ran;
    auto note = [&ran](std::string what) { return [&ran, what](const TickPhase &) { ran.push_back(what); }; };
    // Registered out of order, two duties in one step.
    s.add(TimerStep::AlertPanel, note("alert"));
    s.add(TimerStep::InputHighlight, note("highlight"));
    s.add(TimerStep::NotConnected, note("connection"));
    s.add(TimerStep::EffectKeyGlyphs, note("glyphs"));
    s.add(TimerStep::InputHighlight, note("highlight 2"));
    s.add(TimerStep::QueryDoneMatch, note("match"));

    s.tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"highlight", "highlight 2", "glyphs"}));
    ran.clear();
    s.tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"highlight", "highlight 2", "glyphs", "connection", "alert", "match"}));
    EXPECT_EQ(s.lastSteps().size(), 6u);
    ran.clear();
    s.tick();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(TimerScheduleTest, TheBlinkFlipsOncePerSecondAndIsSharedByEveryDuty)
{
    TimerSchedule s;
    std::vector<TickPhase> take;
    std::vector<TickPhase> freeze;
    s.add(TimerStep::TakeBlink, [&take](const TickPhase &p) { take.push_back(p); });
    s.add(TimerStep::FreezeBlink, [&freeze](const TickPhase &p) { freeze.push_back(p); });
    for (int i = 0; i < 8; ++i)
        s.tick();
    ASSERT_EQ(take.size(), 4u);
    ASSERT_EQ(freeze.size(), 4u);
    for (std::size_t i = 0; i < take.size(); ++i) {
        EXPECT_TRUE(take[i].oneSecond);
        EXPECT_EQ(take[i].blink, i % 2 == 0);
        EXPECT_EQ(freeze[i].blink, take[i].blink);
    }
}

TEST(TimerScheduleTest, RemovingAnOwnerTakesAllItsDutiesAndNoOther)
{
    TimerSchedule s;
    int a = 0;
    int b = 0;
    const int ownerA = 0;
    const int ownerB = 0;
    s.add(TimerStep::InputHighlight, [&a](const TickPhase &) { ++a; }, &ownerA);
    s.add(TimerStep::BlackBlink, [&a](const TickPhase &) { ++a; }, &ownerA);
    s.add(TimerStep::BlackBlink, [&b](const TickPhase &) { ++b; }, &ownerB);
    s.tick();
    EXPECT_EQ(a, 2);
    s.remove(&ownerA);
    s.tick();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}
