// The PiP framing rules without a widget: rounding, the drawing of the screen,
// window and image for register values, what lies under the pointer, the
// values a drag produces, the register table and the aspect locks.
#include "picture/framing/pip_rules.h"

#include <gtest/gtest.h>

using namespace varnel;
using namespace varnel::picture;

namespace {

constexpr double kW = 410;  // the screen is then 200 x 100 at (105, 50)
constexpr double kH = 205;

PipValues values(std::array<int, 8> fields)
{
    PipValues v;
    v.fields = fields;
    return v;
}

}  // namespace

TEST(FramingMath, RoundingHalvesToEvenOrAway)
{
    struct Case { double in; std::int64_t even; std::int64_t away; };
    for (const Case c : {Case{127.5, 128, 128}, {126.5, 126, 127}, {112.5, 112, 113}, {143.44, 143, 143},
                         {0.5, 0, 1}, {-0.5, 0, -1}, {-1.5, -2, -2}, {3.49, 3, 3}}) {
        EXPECT_EQ(roundHalfEven(c.in), c.even) << c.in;
        EXPECT_EQ(roundNearest(c.in), c.away) << c.in;
    }
}

TEST(FramingMath, EdgesWithinTolerance)
{
    const FrameRect r{100, 50, 200, 150};
    struct Case { double x, y; Edge edge; };
    for (const Case c : {Case{150, 46, Edge::Top}, {150, 154, Edge::Bottom}, {96, 100, Edge::Left},
                         {204, 100, Edge::Right}, {150, 100, Edge::None}, {150, 44, Edge::None},
                         {210, 100, Edge::None}, {97, 52, Edge::Top}})
        EXPECT_EQ(edgeAt(r, c.x, c.y, 5), c.edge) << c.x << "," << c.y;
}

TEST(PipLayoutTest, WindowPositionsAcrossTheScreen)
{
    // Size 51 of 255: the window is a fifth of the screen.
    PipLayout at0 = pipLayout(values({0, 0, 51, 51, 0, 0, 0, 0}), kW, kH);
    EXPECT_DOUBLE_EQ(at0.screen.left, 105);
    EXPECT_DOUBLE_EQ(at0.screen.width(), 200);
    EXPECT_DOUBLE_EQ(at0.window.left, at0.screen.left);
    EXPECT_DOUBLE_EQ(at0.window.top, at0.screen.top);
    EXPECT_DOUBLE_EQ(at0.window.width(), 40);
    PipLayout at255 = pipLayout(values({255, 255, 51, 51, 0, 0, 0, 0}), kW, kH);
    EXPECT_DOUBLE_EQ(at255.window.right, at255.screen.right);
    EXPECT_DOUBLE_EQ(at255.window.bottom, at255.screen.bottom);
}

TEST(PipLayoutTest, FullWidthWindowIgnoresPositionAndCannotMove)
{
    for (int pos : {0, 100, 255}) {
        PipValues v = values({pos, 128, 255, 100, 0, 0, 0, 0});
        const PipLayout l = pipLayout(v, kW, kH);
        EXPECT_DOUBLE_EQ(l.window.left, l.screen.left);
        EXPECT_DOUBLE_EQ(l.window.right, l.screen.right);
        PipDrag drag;
        drag.move(l, v, PipTarget::Window, 200, l.window.top + l.hh);
        const auto changes = drag.move(l, v, PipTarget::Window, 250, l.window.top + l.hh);
        for (const PipChange &c : changes)
            EXPECT_NE(c.field, PipField::MaskHPOS);
    }
}

TEST(PipLayoutTest, ImageSizeAndPositionAgainstTheWindow)
{
    // Size 0: the image is the window. Size 255 with coefficient 2: twice the
    // window, positions 0 and 255 align its left and right edges with the window's.
    const PipLayout same = pipLayout(values({128, 128, 100, 100, 0, 0, 0, 0}), kW, kH);
    EXPECT_DOUBLE_EQ(same.image.width(), same.window.width());
    EXPECT_DOUBLE_EQ(same.image.left, same.window.left);
    const PipLayout left = pipLayout(values({128, 128, 100, 100, 0, 0, 255, 255}), kW, kH);
    EXPECT_DOUBLE_EQ(left.image.width(), 2 * left.window.width());
    EXPECT_DOUBLE_EQ(left.image.left, left.window.left);
    const PipLayout right = pipLayout(values({128, 128, 100, 100, 255, 255, 255, 255}), kW, kH);
    EXPECT_DOUBLE_EQ(right.image.right, right.window.right);
    EXPECT_DOUBLE_EQ(right.image.bottom, right.window.bottom);
    // Clipped to the window while scaled.
    EXPECT_DOUBLE_EQ(right.drawnImage.left, right.window.left);
    EXPECT_DOUBLE_EQ(right.drawnImage.right, right.window.right);
}

TEST(PipLayoutTest, NoScaleWithoutOutputSizeDrawsTheWindowOnly)
{
    PipValues v = values({128, 128, 100, 100, 0, 0, 0, 0});
    v.noScale = true;
    v.pictureWidth = 720;
    v.pictureHeight = 576;
    PipLayout l = pipLayout(v, kW, kH);
    EXPECT_FALSE(l.imageShown);
    EXPECT_EQ(pipUnder(l, l.window.left - 30, l.window.top), 0);
    v.outputWidth = 1440;
    v.outputHeight = 1152;
    l = pipLayout(v, kW, kH);
    ASSERT_TRUE(l.imageShown);
    EXPECT_DOUBLE_EQ(l.image.width(), 105 * 0.5 * 1.9);
    EXPECT_DOUBLE_EQ(l.drawnImage.width(), l.image.width());  // not clipped
}

TEST(PipHitTest, UnderPointerCursorAndPress)
{
    PipValues v = values({128, 128, 100, 100, 0, 0, 255, 255});
    const PipLayout l = pipLayout(v, kW, kH);
    const double cx = (l.window.left + l.window.right) / 2;
    const double cy = (l.window.top + l.window.bottom) / 2;
    EXPECT_EQ(pipUnder(l, cx, cy), 1);
    EXPECT_EQ(pipUnder(l, 2, 2), 0);
    struct Case { double x, y; PipTarget edited; bool noScale; PipCursor cursor; };
    for (const Case c : {Case{cx, cy, PipTarget::Window, false, PipCursor::Hand},
                         {cx, l.window.top, PipTarget::Window, false, PipCursor::ResizeVertical},
                         {l.window.right + 3, cy, PipTarget::Window, false, PipCursor::ResizeHorizontal},
                         {2, 2, PipTarget::Window, false, PipCursor::Default},
                         {l.drawnImage.left, cy, PipTarget::Image, false, PipCursor::ResizeHorizontal},
                         {l.drawnImage.left, cy, PipTarget::Image, true, PipCursor::Hand}})
        EXPECT_EQ(pipCursor(l, c.edited, c.noScale, c.x, c.y), c.cursor) << c.x << "," << c.y;

    // The image drawn clipped to the window shares its edges: a press there
    // shows the chooser and selects nothing.
    const PipPress onBoth = pipPress(l, PipTarget::Window, l.window.left, cy, true);
    EXPECT_TRUE(onBoth.showChooser());
    EXPECT_FALSE(onBoth.select.has_value());
    // Inside both: the window wins, unless the image is the one being edited.
    EXPECT_EQ(pipPress(l, PipTarget::Window, cx, cy, true).select, PipTarget::Window);
    EXPECT_EQ(pipPress(l, PipTarget::Image, cx, cy, true).select, PipTarget::Image);
    EXPECT_FALSE(pipPress(l, PipTarget::Window, cx, cy, false).select.has_value());
    // Outside the window, within the image drawn whole (no scaling).
    PipValues big = values({128, 128, 60, 60, 255, 255, 0, 0});
    big.noScale = true;
    big.outputWidth = 200;
    big.outputHeight = 100;
    big.pictureWidth = 400;
    big.pictureHeight = 200;
    const PipLayout nl = pipLayout(big, kW, kH);
    ASSERT_LT(nl.image.left + 8, nl.window.left);
    EXPECT_EQ(pipPress(nl, PipTarget::Window, nl.image.left + 8, nl.image.top + 8, true).select, PipTarget::Image);
}

TEST(PipDragTest, MoveWindowFollowsPointerAndClamps)
{
    PipValues v = values({128, 128, 51, 51, 0, 0, 0, 0});
    const PipLayout l = pipLayout(v, kW, kH);
    const double cx = (l.window.left + l.window.right) / 2;
    const double cy = (l.window.top + l.window.bottom) / 2;
    PipDrag drag;
    EXPECT_TRUE(drag.move(l, v, PipTarget::Window, cx, cy).empty());  // the first move decides
    EXPECT_EQ(drag.operation(), PipDrag::Operation::Move);
    // 160 px of travel over 255: 16 px right is 25.5 steps.
    auto changes = drag.move(l, v, PipTarget::Window, cx + 16, cy);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (PipChange{PipField::MaskHPOS, 154}));
    EXPECT_TRUE(drag.move(l, v, PipTarget::Window, cx + 16, cy).empty());  // unchanged: nothing
    changes = drag.move(l, v, PipTarget::Window, cx - 500, cy - 500);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (PipChange{PipField::MaskHPOS, 0}));
    EXPECT_EQ(changes[1], (PipChange{PipField::MaskVPOS, 0}));
}

TEST(PipDragTest, ResizeWindowAboutItsCentreHeldAtThirty)
{
    PipValues v = values({128, 128, 100, 100, 0, 0, 0, 0});
    const PipLayout l = pipLayout(v, kW, kH);
    const double cy = (l.window.top + l.window.bottom) / 2;
    PipDrag drag;
    drag.move(l, v, PipTarget::Window, l.window.right, cy);
    EXPECT_EQ(drag.operation(), PipDrag::Operation::Resize);
    auto changes = drag.move(l, v, PipTarget::Window, l.window.right + 20, cy);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].field, PipField::MaskHSIZ);
    EXPECT_EQ(changes[0].value, 151);  // 20 px on each side of 200 px is 51 steps
    changes = drag.move(l, v, PipTarget::Window, l.window.left - 50, cy);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, 30);
}

TEST(PipDragTest, ImageMoveToTheLeftEndsAtPosition255)
{
    // The control value 255 is register EFFPE 0: the image's right edge on the window's.
    PipValues v = values({128, 128, 100, 100, 0, 0, 255, 255});
    const PipLayout l = pipLayout(v, kW, kH);
    const double cx = (l.window.left + l.window.right) / 2;
    const double cy = (l.window.top + l.window.bottom) / 2;
    PipDrag drag;
    drag.move(l, v, PipTarget::Image, cx, cy);
    const auto changes = drag.move(l, v, PipTarget::Image, cx - 400, cy);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], (PipChange{PipField::PiPHPOS, 255}));
    EXPECT_EQ(pipRegisterValue(PipField::PiPHPOS, 255), 0u);
}

TEST(PipDragTest, ImageResizeAtTheControlEdgeIsSkipped)
{
    // An image whose drawn bottom reaches 0 (top edge resize divides by it).
    PipValues v = values({0, 0, 255, 255, 0, 0, 0, 0});
    PipLayout l = pipLayout(v, kW, kH);
    l.drawnImage.bottom = 0;
    l.drawnImage.top = 0;
    PipDrag drag;
    drag.move(l, v, PipTarget::Image, 150, 0);
    EXPECT_TRUE(drag.move(l, v, PipTarget::Image, 150, 30).empty());
}

TEST(PipRegisters, TableAndInversion)
{
    struct Case { PipField field; Reg reg; int control; std::uint32_t sent; bool onlyWhenChanged; };
    for (const Case c : {Case{PipField::MaskHPOS, Reg::EFFPA, 10, 10, false}, {PipField::MaskVPOS, Reg::EFFPB, 20, 20, false},
                         {PipField::MaskHSIZ, Reg::EFFPC, 30, 30, true}, {PipField::MaskVSIZ, Reg::EFFPD, 40, 40, true},
                         {PipField::PiPHPOS, Reg::EFFPE, 0, 255, false}, {PipField::PiPVPOS, Reg::EFFPF, 200, 55, false},
                         {PipField::PiPHSIZ, Reg::EFFPG, 7, 7, true}, {PipField::PiPVSIZ, Reg::EFFPH, 8, 8, true}}) {
        EXPECT_EQ(pipRow(c.field).reg, c.reg);
        EXPECT_EQ(pipRow(c.field).onlyWhenChanged, c.onlyWhenChanged);
        EXPECT_EQ(pipRegisterValue(c.field, c.control), c.sent);
    }
}

TEST(PipAspectLock, RatioRefusedWhileSizesAreZero)
{
    EXPECT_DOUBLE_EQ(*pipLockRatio(160, 5, 90, 5), 160.0 / 90);
    EXPECT_DOUBLE_EQ(*pipLockRatio(0, 100, 90, 5), 100.0 / 90);  // the fallback
    EXPECT_DOUBLE_EQ(*pipLockRatio(160, 5, 0, 80), 2.0);
    EXPECT_FALSE(pipLockRatio(0, 0, 90, 5).has_value());
    EXPECT_FALSE(pipLockRatio(160, 5, 0, 0).has_value());
    EXPECT_FALSE(pipLockRatio(0, 0, 0, 0).has_value());
}

TEST(PipAspectLock, LockedSizesTable)
{
    const double r169 = 160.0 / 90;
    const SizeRange window{30, 255};
    const SizeRange image{0, 255};
    struct Case { bool horizontal; int value; double ratio; bool clamp; SizeRange range; LockedSizes out; };
    const Case cases[] = {
        {true, 200, r169, true, window, {true, 200, 112, true}},    // 112.5 halves to even
        {false, 255, r169, true, window, {true, 255, 143, false}},  // 453 too wide: 255 / ratio
        {false, 90, r169, true, window, {true, 160, 90, false}},
        {true, 255, 0.5, true, window, {true, 128, 255, true}},     // 510 too high: ratio * 255 (127.5 -> 128)
        {true, 255, 0.5, false, image, {}},                         // the image lock sends nothing
        {true, -3, r169, true, window, {}},                         // a partner below 0
        // A partner under the window's 30 is raised to 30, the width following the ratio.
        {true, 40, r169, true, window, {true, 53, 30, true}},       // 22.5 -> 30, 53.3 -> 53
        {true, 30, r169, false, window, {true, 53, 30, true}},      // a drag at the window's stop
        {false, 30, 0.5, true, window, {true, 30, 60, false}},      // 15 -> 30, the height 60
        {true, 200, 10.0, true, window, {true, 255, 30, true}},     // 300 kept at 255: the ratio as near as allowed
        {true, 40, r169, false, image, {true, 40, 22, true}},       // the image's sizes go down to 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(lockedSizes(c.horizontal, c.value, c.ratio, c.clamp, c.range), c.out) << c.value << " " << c.ratio;
    EXPECT_EQ(pipSizeRange(true).lo, 30);
    EXPECT_EQ(pipSizeRange(false).lo, 0);
}
