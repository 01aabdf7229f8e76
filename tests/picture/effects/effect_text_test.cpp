// Durations typed in seconds are read exactly, shown with three significant
// digits and "s"; the demonstration strip plays its frames in phases of 33
// ticks and never asks for a frame the strip lacks; long key captions break.
#include "picture/effects/effect_demo.h"
#include "picture/effects/effect_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace varnel::picture;

TEST(EffectText, DurationShownInSeconds)
{
    EXPECT_EQ(durationText(20), "2s");
    EXPECT_EQ(durationText(25), "2.5s");
    EXPECT_EQ(durationText(250), "25s");
    EXPECT_EQ(durationText(5), "0.5s");
    EXPECT_EQ(durationText(255), "25.5s");
    EXPECT_EQ(durationText(0), "0s");
}

TEST(EffectText, DurationTypedInSeconds)
{
    struct Row {
        const char *text;
        SecondsEntry::Kind kind;
        int tenths;
        const char *message;
    };
    const Row rows[] = {
        {"1.5", SecondsEntry::Tenths, 15, ""},
        {"1,5s", SecondsEntry::Tenths, 15, ""},
        {"1.1", SecondsEntry::Tenths, 11, ""},
        {"2.50", SecondsEntry::Tenths, 25, ""},
        {" 2s ", SecondsEntry::Tenths, 20, ""},
        {"2 s", SecondsEntry::Tenths, 20, ""},
        {"30", SecondsEntry::Tenths, 300, ""},  // in tenths: for the range check
        {"0", SecondsEntry::Tenths, 0, ""},
        {".5", SecondsEntry::Tenths, 5, ""},
        {"99999999999", SecondsEntry::Tenths, INT_MAX, ""},
        {"1.25", SecondsEntry::NotWholeTenths, 0, "'12.5' is not a valid integer value"},
        {"0,05s", SecondsEntry::NotWholeTenths, 0, "'0.5' is not a valid integer value"},
        {"abc", SecondsEntry::NotANumber, 0, "'abc' is not a valid floating point value"},
        {"", SecondsEntry::NotANumber, 0, "'' is not a valid floating point value"},
        {"-1", SecondsEntry::NotANumber, 0, "'-1' is not a valid floating point value"},
        {"1.2.3", SecondsEntry::NotANumber, 0, "'1.2.3' is not a valid floating point value"},
        {"1e1", SecondsEntry::NotANumber, 0, "'1e1' is not a valid floating point value"},
        {"ss", SecondsEntry::NotANumber, 0, "'ss' is not a valid floating point value"},
    };
    for (const Row &r : rows) {
        const SecondsEntry e = readSecondsEntry(r.text);
        EXPECT_EQ(e.kind, r.kind) << r.text;
        if (r.kind == SecondsEntry::Tenths) {
            EXPECT_EQ(e.tenths, r.tenths) << r.text;
        }
        EXPECT_EQ(e.message, r.message) << r.text;
    }
}

TEST(EffectText, LongKeyCaptionsBreakAtTheFirstBlankFromThe13thCharacter)
{
    EXPECT_EQ(keyCaption("PiP"), "PiP");
    EXPECT_EQ(keyCaption("Fifteen chars!!"), "Fifteen chars!!");
    // The blank at position 8 is before the 13th character: the next one is taken.
    EXPECT_EQ(keyCaption("Opening and closing"), "Opening and closing");
    EXPECT_EQ(keyCaption("Picture in picture"), "Picture in picture");
    EXPECT_EQ(keyCaption("Effect with a fade"), "Effect with a\nfade");
    EXPECT_EQ(keyCaption("Abcdefghijkl mnop"), "Abcdefghijkl\nmnop");
    EXPECT_EQ(keyCaption("Abcdefghijklmnopq"), "Abcdefghijklmnopq");
}

namespace {

std::vector<int> run(TEffectDemo &demo, int ticks, int frames)
{
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i)
        out.push_back(demo.tick(frames));
    return out;
}

}  // namespace

TEST(EffectDemo, FadeInThenFadeOutOverThirtyThreeTicksEach)
{
    TEffectDemo demo;
    demo.setAnimations(1, 1);
    const std::vector<int> frames = run(demo, 66, 33);
    for (int c = 0; c <= 32; ++c) {
        EXPECT_EQ(frames[std::size_t(c)], c);
        EXPECT_EQ(frames[std::size_t(33 + c)], 32 - c);
    }
    EXPECT_TRUE(demo.openingPhase());
    EXPECT_EQ(demo.counter(), 0);
}

TEST(EffectDemo, CutInShowsTheFirstFrameAndCutOutTheLast)
{
    TEffectDemo demo;
    demo.setAnimations(0, 0);
    const std::vector<int> frames = run(demo, 66, 33);
    for (int c = 0; c <= 32; ++c) {
        EXPECT_EQ(frames[std::size_t(c)], 0);
        EXPECT_EQ(frames[std::size_t(33 + c)], 32);
    }
}

// A strip of 10 frames: no frame past the ninth is ever asked for.
TEST(EffectDemo, FrameIndexIsClampedToTheStrip)
{
    TEffectDemo demo;
    demo.setAnimations(1, 0);
    const std::vector<int> frames = run(demo, 66, 10);
    EXPECT_EQ(frames[5], 5);
    EXPECT_EQ(frames[20], 9);
    EXPECT_EQ(frames[40], 9);  // "Cut Out": frame 32, clamped
    EXPECT_EQ(demo.tick(0), -1);
}

// A new choice changes what plays, never where the counter is.
TEST(EffectDemo, NewAnimationsKeepTheCounterAndPhase)
{
    TEffectDemo demo;
    demo.setAnimations(1, 1);
    run(demo, 40, 33);
    demo.setAnimations(0, 0);
    EXPECT_FALSE(demo.openingPhase());
    EXPECT_EQ(demo.counter(), 7);
    EXPECT_EQ(demo.tick(33), 32);
}
