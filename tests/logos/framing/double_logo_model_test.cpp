// The double-logo framing control without its widget: capture moves and resizes
// paced by the device's reports, the release events, logo hover and drags, the
// drawing area following the output and the mode, and the queues emptied when
// the mode changes.
#include "logos/framing/double_logo_model.h"

#include <gtest/gtest.h>

using namespace varnel::logos;
using V = FramingValue;

namespace {

constexpr MouseState kLeft{true, false};
constexpr MouseState kNothing{false, true};

/// The values the events ask to write, as "name=value" in order.
struct Recorder {
    DoubleLogoModel &m;
    std::vector<std::string> writes;

    void take(const std::vector<FramingEvent> &events)
    {
        static const char *const names[] = {"LHPCAP", "LVPCAP", "LHSCAP", "LVSCAP", "LHPOS1", "LVPOS1",
                                            "LHPOS2", "LVPOS2", "LHSIZ1", "LVSIZ1", "LHSIZ2", "LVSIZ2"};
        for (const FramingEvent &e : events)
            writes.push_back(std::string(names[int(e.value)]) + "=" + std::to_string(m.value(e.value)) +
                             (e.code == MoveCode::EndMove ? "!" : ""));
    }
    /// The device answers a write of `v` by reporting the value written.
    void report(V v) { take(m.setValue(v, m.value(v))); }
    std::vector<std::string> taken()
    {
        std::vector<std::string> out;
        out.swap(writes);
        return out;
    }
};

/// Mode 1 on a 4/3 output (340 x 255), capture area reported at (100, 100, 100, 100).
struct Capture : ::testing::Test {
    DoubleLogoModel m;
    Recorder r{m, {}};
    void SetUp() override
    {
        m.setOutputSize(1024, 768);
        m.setLmode(1);
        for (V v : {V::LHPCAP, V::LVPCAP, V::LHSCAP, V::LVSCAP})
            r.take(m.setValue(v, 100));
        r.taken();
    }
};

}  // namespace

TEST_F(Capture, AreaInPixelsFromTheReports)
{
    EXPECT_EQ(m.area(), (AreaSize{340, 255}));
    EXPECT_EQ(m.capture().x0, 133);
    EXPECT_EQ(m.capture().y0, 100);
    EXPECT_EQ(m.capture().w, 133);
}

TEST_F(Capture, MoveQueuesAndReleasesHalfWayNewestLast)
{
    // Press in the move zone, then five moves before the device answers.
    m.press(150, 120, kLeft);
    for (int i = 0; i < 5; ++i)
        r.take(m.move(160 + 10 * i, 120, kLeft).events);
    // Only entry 0 went out, at once: the corner follows the pointer minus the
    // grab offset (17, 20). Entries: x = 143 .. 183 px, 107 115 122 130 137.
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHPCAP=107", "LVPCAP=100"}));
    // Each report of a coordinate releases one value of it: entries 0, 3 and 4.
    std::vector<std::string> h;
    for (int i = 0; i < 4; ++i) {
        r.report(V::LHPCAP);
        for (const std::string &w : r.taken())
            if (w.rfind("LHPCAP", 0) == 0)
                h.push_back(w);
        r.report(V::LVPCAP);
    }
    EXPECT_EQ(h, (std::vector<std::string>{"LHPCAP=107", "LHPCAP=130", "LHPCAP=137"}));
    r.taken();
    // The drawn area is the one reported.
    EXPECT_EQ(m.capture().x0, valueToPixels(137, 340));
    // The release re-sends the current values.
    r.take(m.release());
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHPCAP=137!", "LVPCAP=100!"}));
}

TEST_F(Capture, ReleaseSendsNothingWhenDisabled)
{
    m.setEnabledMouseUp(false);
    m.press(150, 120, kLeft);
    r.take(m.move(160, 120, kLeft).events);
    r.taken();
    r.take(m.release());
    EXPECT_TRUE(r.taken().empty());
}

TEST_F(Capture, WidthResizeOneValuePerSecondReport)
{
    // The width zone lies right of three quarters of the area, above three quarters of its height.
    const int x = 133 + 120;
    r.take(m.move(x, 120, kLeft).events);
    EXPECT_EQ(m.cursor(), varnel::picture::FramingCursor::ResizeHorizontal);
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHSCAP=90"}));
    r.take(m.move(x + 10, 120, kLeft).events);
    EXPECT_TRUE(r.taken().empty());  // waits for the queue to empty
    r.report(V::LHSCAP);
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHSCAP=90"}));  // written twice
    r.report(V::LHSCAP);
    r.take(m.move(x + 10, 120, kLeft).events);
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHSCAP=98"}));
    r.take(m.release());
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHSCAP=98!"}));
}

TEST_F(Capture, ModeChangeEmptiesTheQueues)
{
    m.press(150, 120, kLeft);
    r.take(m.move(160, 120, kLeft).events);
    r.take(m.move(170, 120, kLeft).events);
    r.taken();
    m.setLmode(2);
    m.setLmode(1);
    r.report(V::LHPCAP);
    EXPECT_TRUE(r.taken().empty());
    // A new drag starts a queue of its own at once.
    m.press(150, 120, kLeft);
    r.take(m.move(160, 120, kLeft).events);
    EXPECT_EQ(r.taken().size(), 2u);
}

namespace {

/// Mode 0 on a 4/3 output: logo 1 of size 85 x 85 at (0, 0), logo 2 at (255, 255).
struct Logos : ::testing::Test {
    DoubleLogoModel m;
    Recorder r{m, {}};
    void SetUp() override
    {
        m.setOutputSize(1024, 768);
        for (V v : {V::LHSIZ1, V::LVSIZ1, V::LHSIZ2, V::LVSIZ2})
            m.setValue(v, 85);
        m.setValue(V::LHPOS2, 255);
        m.setValue(V::LVPOS2, 255);
        m.setLogoPresent(1, true);
        m.setLogoPresent(2, true);
    }
};

}  // namespace

TEST_F(Logos, HoverSelectsOnlyWithNothingHeld)
{
    auto hover = m.move(300, 230, kNothing);
    EXPECT_EQ(hover.hover, Hover::Logo2);
    EXPECT_EQ(m.numLogo(), 2);
    hover = m.move(20, 20, kNothing);
    EXPECT_EQ(hover.hover, Hover::Logo1);
    EXPECT_EQ(m.numLogo(), 1);
    // An absent logo is not selected.
    m.setLogoPresent(2, false);
    hover = m.move(300, 230, kNothing);
    EXPECT_EQ(hover.hover, Hover::None);
    EXPECT_EQ(m.numLogo(), 1);
    // With the left button held the selection stays and no hover is raised.
    m.setLogoPresent(2, true);
    hover = m.move(300, 230, kLeft);
    EXPECT_FALSE(hover.hover.has_value());
    EXPECT_EQ(m.numLogo(), 1);
}

TEST_F(Logos, DragPlacesCornerAtPointerMinusGrab)
{
    m.move(20, 20, kNothing);
    m.press(20, 20, kLeft);  // grab offset (20, 20)
    r.take(m.move(247, 40, kLeft).events);
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHPOS1=255", "LVPOS1=30"}));
    r.take(m.release());
    EXPECT_TRUE(r.taken().empty());  // logo drags raise nothing on release
    r.report(V::LHPOS1);
    r.report(V::LVPOS1);
    r.report(V::LHPOS1);
    r.report(V::LVPOS1);
    r.taken();
    // A drag beginning on empty space moves the selected logo with the last offset.
    m.press(200, 10, kLeft);
    r.take(m.move(20, 20, kLeft).events);
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHPOS1=0", "LVPOS1=0"}));
}

TEST_F(Logos, LogoAsWideAsTheAreaAlwaysAtZero)
{
    m.setValue(V::LHSIZ1, 255);
    m.move(20, 20, kNothing);
    m.press(20, 20, kLeft);
    r.take(m.move(300, 20, kLeft).events);
    const auto w = r.taken();
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0], "LHPOS1=0");
}

TEST(DoubleLogoArea, FollowsOutputAndMode)
{
    DoubleLogoModel m;
    EXPECT_EQ(m.area(), (AreaSize{255, 255}));
    m.setOutputSize(1920, 1080);
    EXPECT_EQ(m.area(), (AreaSize{453, 255}));
    m.setOutputSize(1440, 900);  // no entry: the area stays
    EXPECT_EQ(m.area(), (AreaSize{453, 255}));
    m.setOutputSize(720, 480);
    m.setLmode(1);
    EXPECT_EQ(m.area(), (AreaSize{382, 255}));
    m.setOutputSize(0, 480);
    EXPECT_EQ(m.area(), (AreaSize{255, 255}));
}

TEST(DoubleLogoMismatch, PictureLargerThanOutput)
{
    DoubleLogoModel m;
    m.setOutputSize(720, 576);
    m.setPictureSize(1, 800, 100);
    EXPECT_TRUE(m.mismatchOf(1));
    m.setForceMismatch(1, ForceMismatch::NoMismatch);
    EXPECT_FALSE(m.mismatchOf(1));
    EXPECT_FALSE(m.mismatchOf(2));
}
