// The double-logo framing rules without a widget: the drawing area for an
// output's ratio, conversions with halves to even, the hit zones, the mismatch
// flags and the channel step.
#include "logos/framing/double_logo_rules.h"

#include <gtest/gtest.h>

using namespace varnel::logos;

TEST(AspectTable, OutputSizesToDrawingArea)
{
    // An empty area means the output's ratio has no table entry.
    struct Case { int w, h; std::optional<AreaSize> area; };
    // Ratios to widths: 16/9 gives 453 (255 x 1.78), 4/3 and 5/4 give 340, 3/2 gives 382 (382.5
    // halved to even), 3 gives 765, and a zero side gives the square 255.
    const Case cases[] = {
        {1920, 1080, AreaSize{453, 255}}, {1024, 768, AreaSize{340, 255}}, {720, 576, AreaSize{340, 255}},
        {720, 480, AreaSize{382, 255}},   {0, 1080, AreaSize{255, 255}},   {1920, 0, AreaSize{255, 255}},
        {3840, 1280, AreaSize{765, 255}}, {1440, 900, std::nullopt},       // 1.6: no entry
        {1415, 1000, std::nullopt},       // 1.415 is on the window's edge: strict on both sides
        {1416, 1000, AreaSize{382, 255}}, {1414, 1000, AreaSize{340, 255}},
        {60, 1000, AreaSize{255, 255}},   // 0.06 matches the 0.0 entry
    };
    // In every case here the capture flag leaves the area unchanged.
    for (const Case &c : cases)
        for (bool capture : {false, true})
            EXPECT_EQ(aspectArea(c.w, c.h, capture), c.area) << c.w << "x" << c.h << " capture " << capture;
}

TEST(Conversions, HalvesToEvenAndClamps)
{
    // 100 x 340 / 255 = 133.3, giving 133.
    EXPECT_EQ(valueToPixels(100, 340), 133);
    EXPECT_EQ(pixelToCapture(170, 340), 128);  // 127.5
    // Clamped to 0..255: -12 gives 0 and the full 340 gives 255.
    EXPECT_EQ(pixelToCapture(-12, 340), 0);
    EXPECT_EQ(pixelToCapture(340, 340), 255);
    // A logo of size 85 in a 340 area is 113 wide; 255 puts it against the right edge.
    const int w = valueToPixels(85, 340);
    EXPECT_EQ(w, 113);
    // With 340 - 113 = 227 pixels free, position 255 puts the corner at 227.
    EXPECT_DOUBLE_EQ(logoCorner(255, 340, w), 227);
    EXPECT_EQ(logoPosition(227, 340, w), 255);
    EXPECT_EQ(logoPosition(0, 340, w), 0);
    // The inverse clamps too: 400 gives 255 and -20 gives 0.
    EXPECT_EQ(logoPosition(400, 340, w), 255);
    EXPECT_EQ(logoPosition(-20, 340, w), 0);
    // No width is free, so every pointer position maps to 0.
    for (double x : {0.0, 50.0, 340.0})
        EXPECT_EQ(logoPosition(x, 340, 340), 0);  // as wide as the area
}

TEST(Mismatch, ForcedOrComputed)
{
    struct Case { ForceMismatch force; int ow, oh, pw, pl; bool on; };
    // A picture wider (800 > 720) or longer (600 > 576) than the output mismatches unless forced,
    // and a forced value overrides the sizes either way.
    for (const Case c : {Case{ForceMismatch::DontCare, 720, 576, 800, 100, true},
                         {ForceMismatch::DontCare, 720, 576, 100, 600, true},
                         {ForceMismatch::DontCare, 720, 576, 720, 576, false},
                         {ForceMismatch::NoMismatch, 720, 576, 800, 100, false},
                         {ForceMismatch::Mismatch, 720, 576, 10, 10, true}})
        EXPECT_EQ(mismatch(c.force, c.ow, c.oh, c.pw, c.pl), c.on);
}

TEST(HitZones, LogoInsideWithMarginAndCorner)
{
    // The box rounds to whole pixels: 100.4 becomes 100 and 50.6 becomes 51.
    const LogoBox logo{100.4, 50.6, 40, 30};  // drawn from (100, 51) to (140, 81)
    struct Case { int x, y; bool inside, corner; };
    // By these cases, inside runs from one pixel past the left and top edges to six short of the
    // right and bottom (134 in, 135 out; 75 in, 76 out), and the corner zone reaches six pixels
    // out from the top-left (94 counts, 93 does not).
    for (const Case c : {Case{101, 52, true, true}, {134, 75, true, false}, {135, 60, false, false},
                         {120, 76, false, false}, {100, 60, false, false}, {95, 47, false, true},
                         {94, 51, false, true}, {93, 51, false, false}})
        EXPECT_TRUE(insideLogo(logo, c.x, c.y) == c.inside && onLogoCorner(logo, c.x, c.y) == c.corner)
            << c.x << "," << c.y;
}

TEST(HitZones, CaptureZones)
{
    // Three quarters of the box: 100 + 60 = 160 across and 40 + 30 = 70 down.
    const CaptureBox c{100, 40, 80, 40};  // three quarters: x < 160, y < 70
    struct Case { int x, y; bool corner, move, width, height, size; };
    // The width zone reaches 3 pixels past the right edge at 180 (183 counts, 190 does not), and a
    // point on the left edge is in no zone.
    const Case cases[] = {
        {103, 43, true, true, false, false, false},   {150, 60, false, true, false, false, false},
        {170, 60, false, false, true, false, false},  {130, 75, false, false, false, true, false},
        {178, 78, false, false, false, false, true},  {100, 60, false, false, false, false, false},
        {183, 50, false, false, true, false, false},  {190, 50, false, false, false, false, false},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(onCaptureCorner(c, k.x, k.y), k.corner) << k.x << "," << k.y;
        EXPECT_EQ(inMoveZone(c, k.x, k.y), k.move) << k.x << "," << k.y;
        EXPECT_EQ(inWidthZone(c, k.x, k.y), k.width) << k.x << "," << k.y;
        EXPECT_EQ(inHeightZone(c, k.x, k.y), k.height) << k.x << "," << k.y;
        EXPECT_EQ(onSizeCorner(c, k.x, k.y), k.size) << k.x << "," << k.y;
    }
}

TEST(ChannelStep, OnlyForAnotherInputWithinRange)
{
    struct Case { std::uint32_t pchan, input; bool pending; std::optional<std::uint32_t> sent; };
    // A step goes out only to a different input, with none pending, and within 1..8: 9, 12 and 0
    // give nothing.
    for (const Case c : {Case{1, 2, false, 2u}, {0, 8, false, 8u}, {2, 2, false, std::nullopt},
                         {1, 2, true, std::nullopt}, {1, 9, false, std::nullopt}, {1, 12, false, std::nullopt},
                         {1, 0, false, std::nullopt}})
        EXPECT_EQ(channelStep(c.pchan, c.input, c.pending), c.sent) << c.pchan << " " << c.input;
}
