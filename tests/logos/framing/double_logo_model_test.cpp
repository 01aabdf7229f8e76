// The double-logo framing control without its widget: capture moves and resizes
// as the exact writes they cause, paced by the device's reports, with the
// release and the queues emptied when the link is lost or the mode changes;
// logo hover and drags, the drawing area following the output and the mode.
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

namespace {

/// One thing that happens to a capture-mode control.
struct Step {
    enum Kind { Press, Move, Report, Release, LinkLost, ModeChange } kind;
    int x = 0;
    int y = 0;
    V v = V::LHPCAP;
};
Step press(int x, int y) { return {Step::Press, x, y}; }
Step to(int x, int y) { return {Step::Move, x, y}; }
/// The capture move's i-th position after a press at (150, 120) (grab offset
/// (17, 20)): LHPCAP 107 115 122 130 137, LVPCAP 100 + i.
Step drag(int i) { return to(160 + 10 * i, 120 + i); }
/// The device reports the value last written (the control's current value).
const Step repH{Step::Report, 0, 0, V::LHPCAP};
const Step repV{Step::Report, 0, 0, V::LVPCAP};
const Step repW{Step::Report, 0, 0, V::LHSCAP};
const Step repS{Step::Report, 0, 0, V::LVSCAP};
const Step up{Step::Release};
const Step lost{Step::LinkLost};
const Step modeChange{Step::ModeChange};

/// Runs `steps` against a new control of the Capture fixture and returns the
/// writes, "!" marking those of the release.
std::string writesOf(const std::vector<Step> &steps, bool mouseUp = true)
{
    DoubleLogoModel m;
    Recorder r{m, {}};
    m.setOutputSize(1024, 768);
    m.setLmode(1);
    m.setEnabledMouseUp(mouseUp);
    for (V v : {V::LHPCAP, V::LVPCAP, V::LHSCAP, V::LVSCAP})
        m.setValue(v, 100);
    for (const Step &s : steps) {
        switch (s.kind) {
        case Step::Press: m.press(s.x, s.y, kLeft); break;
        case Step::Move: r.take(m.move(s.x, s.y, kLeft).events); break;
        case Step::Report: r.report(s.v); break;
        case Step::Release: r.take(m.release()); break;
        case Step::LinkLost: m.clearQueues(); break;
        case Step::ModeChange: m.setLmode(2); m.setLmode(1); break;
        }
    }
    std::string out;
    for (const std::string &w : r.taken())
        out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

TEST(CaptureWrites, MovesAndReportsToTheExactWrites)
{
    struct Case { const char *name; std::vector<Step> steps; const char *writes; };
    const Case cases[] = {
        {"a move goes out at once", {press(150, 120), drag(0)}, "LHPCAP=107 LVPCAP=100"},
        {"its reports release nothing: entry 0 is written once",
         {press(150, 120), drag(0), repH, repV, repH, repV}, "LHPCAP=107 LVPCAP=100"},
        {"a move after the reports goes out at once",
         {press(150, 120), drag(0), repH, repV, drag(1)}, "LHPCAP=107 LVPCAP=100 LHPCAP=115 LVPCAP=101"},
        {"a backlog of five: half-way, the newest last, none twice",
         {press(150, 120), drag(0), drag(1), drag(2), drag(3), drag(4), repH, repV, repH, repV, repH, repV, repH,
          repV},
         "LHPCAP=107 LVPCAP=100 LHPCAP=130 LVPCAP=103 LHPCAP=137 LVPCAP=104"},
        {"reports with nothing in flight release nothing later",
         {repH, repV, press(150, 120), drag(0), drag(1), repH, repV, repH, repV, repH, drag(2), repH, repV},
         "LHPCAP=107 LVPCAP=100 LHPCAP=115 LVPCAP=101 LHPCAP=122 LVPCAP=102"},
        {"an answered coordinate goes out at once while the other waits",
         {press(150, 120), drag(0), repH, drag(1), repV, repH, repV},
         "LHPCAP=107 LVPCAP=100 LHPCAP=115 LVPCAP=101"},
        {"the release writes the newest of a backlog, and the reports nothing more",
         {press(150, 120), drag(0), drag(1), drag(2), up, repH, repV, repH, repV},
         "LHPCAP=107 LVPCAP=100 LHPCAP=122! LVPCAP=102!"},
        {"the release writes nothing already written",
         {press(150, 120), drag(0), drag(1), repH, repV, up}, "LHPCAP=107 LVPCAP=100 LHPCAP=115 LVPCAP=101"},
        // The reports of 107 move the capture area to x = 143: the next press grabs at (7, 20).
        {"link lost: nothing queued is written, the next drag starts at once",
         {press(150, 120), drag(0), drag(1), drag(2), lost, repH, repV, press(150, 120), drag(3)},
         "LHPCAP=107 LVPCAP=100 LHPCAP=137 LVPCAP=103"},
        {"mode change: the same",
         {press(150, 120), drag(0), drag(1), modeChange, repH, repV, press(150, 120), drag(2)},
         "LHPCAP=107 LVPCAP=100 LHPCAP=130 LVPCAP=102"},
        // The width zone: right of three quarters of the area, above three quarters of its height.
        {"a width resize: the newest size on the report",
         {to(253, 120), to(257, 120), to(263, 120), repW, repW, up}, "LHSCAP=90 LHSCAP=98"},
        {"a width resize: the release writes the newest size",
         {to(253, 120), to(257, 120), to(263, 120), up, repW, repW}, "LHSCAP=90 LHSCAP=98!"},
        {"a corner resize: both sizes, each paced by its own reports",
         {to(266, 200), to(270, 204), repW, repS, repW, repS}, "LHSCAP=100 LVSCAP=100 LHSCAP=103 LVSCAP=104"},
        {"a move waits for the resize's write to be answered",
         {to(253, 120), up, press(150, 120), drag(0), repW, drag(1)}, "LHSCAP=90 LHPCAP=115 LVPCAP=101"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writesOf(c.steps), c.writes) << c.name;
}

TEST(CaptureWrites, WithoutMouseUpTheBacklogDrainsThroughTheReports)
{
    EXPECT_EQ(writesOf({press(150, 120), drag(0), drag(1), drag(2), up}, false), "LHPCAP=107 LVPCAP=100");
    EXPECT_EQ(writesOf({press(150, 120), drag(0), drag(1), drag(2), up, repH, repV, repH, repV}, false),
              "LHPCAP=107 LVPCAP=100 LHPCAP=122 LVPCAP=102");
}

TEST_F(Capture, DrawnAreaIsTheReportedOne)
{
    m.press(150, 120, kLeft);
    r.take(m.move(200, 124, kLeft).events);
    // Written, not yet reported: the area stays where the device last said.
    EXPECT_EQ(r.taken(), (std::vector<std::string>{"LHPCAP=137", "LVPCAP=104"}));
    EXPECT_EQ(m.capture().x0, 133);
    r.report(V::LHPCAP);
    EXPECT_EQ(m.capture().x0, valueToPixels(137, 340));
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
    EXPECT_TRUE(r.taken().empty());  // nothing queued: the reports write nothing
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
