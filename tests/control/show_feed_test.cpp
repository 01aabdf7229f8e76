// The show state follows the device's reports and the operator's names, and its
// listeners hear each change once: a surface redraws once per change, never for
// a report that changed nothing, and never misses one.

#include "control/show_feed.h"
#include "core/model/model_catalogue.h"
#include "support/fake_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel::control {
namespace {

using test::report;

// One listener, set in the constructor, counts every notification and keeps the last state it was
// given, so each test body sees all changes from its first report.
class ShowFeedTest : public ::testing::Test {
protected:
    ShowFeedTest()
    {
        feed.onChanged([this](const ShowState &s) {
            ++told;
            lastTold = s;
        });
    }

    test::FakeDevice device;
    // Declared after device, so the driver and hub it takes are built before it.
    ShowFeed feed{device.driver, device.hub};
    int told = 0;
    ShowState lastTold;
};

// A row's expect edits a copy of the start state; fields it leaves alone must stay as they were.
struct ReportCase {
    const char *name;
    std::string reports;
    std::function<void(ShowState &)> expect;  ///< what changes from the start
};

const ReportCase kReports[] = {
    {"main source", report(Reg::ICHM, 4), [](ShowState &s) { s.mainSource = 4; }},
    {"preview source", report(Reg::ICHP, 10), [](ShowState &s) { s.previewSource = 10; }},
    {"requested main", report(Reg::ICHNM, 2), [](ShowState &s) { s.requestedMain = 2; }},
    {"requested preview", report(Reg::ICHNP, 12), [](ShowState &s) { s.requestedPreview = 12; }},
    {"freeze main", report(Reg::IFRZM, 1), [](ShowState &s) { s.freezeMain = true; }},
    {"freeze preview", report(Reg::IFRZP, 1), [](ShowState &s) { s.freezePreview = true; }},
    {"black", report(Reg::OBLACKM, 1), [](ShowState &s) { s.black = true; }},
    {"effect type", report(Reg::EFFECT, 3), [](ShowState &s) { s.effectType = 3; }},
    {"effect key", report(Reg::EFFBTN, 7), [](ShowState &s) { s.effectKey = 7; }},
    {"effect on air", report(Reg::TAKE, 1), [](ShowState &s) { s.effectOnAir = true; }},
    {"transition running", report(Reg::EFFON, 1), [](ShowState &s) { s.transitionRunning = true; }},
    {"tbar", report(Reg::TBARPO, 200), [](ShowState &s) { s.tbarPosition = 200; }},
    {"transition type", report(Reg::EFFSW, 5), [](ShowState &s) { s.transitionType = 5; }},
    {"model", report(Reg::DEV, 89),
     [](ShowState &s) {
         // The DEV report sets two fields, the recognised model and deviceKnown, yet the row still
         // expects a single notification.
         s.model = *app::recogniseModel(89);
         s.deviceKnown = true;
     }},
};

TEST_F(ShowFeedTest, EachReportChangesItsFieldAndTellsOnce)
{
    const ShowState start = feed.state();
    EXPECT_TRUE(start.linkConnected);
    for (const ReportCase &c : kReports) {
        SCOPED_TRACE(c.name);
        // A fresh device and feed per row, so earlier rows' reports don't accumulate and the count
        // starts at zero.
        test::FakeDevice d;
        ShowFeed f(d.driver, d.hub);
        int count = 0;
        f.onChanged([&count](const ShowState &) { ++count; });
        d.receive(c.reports);
        ShowState expected = start;
        c.expect(expected);
        EXPECT_EQ(f.state(), expected);
        EXPECT_EQ(count, 1);
    }
}

TEST_F(ShowFeedTest, AReportThatChangesNothingTellsNobody)
{
    device.receive(report(Reg::ICHM, 4));
    ASSERT_EQ(told, 1);
    device.receive(report(Reg::ICHM, 4));
    // Black off is the start state, so this report and the repeated main source change nothing.
    device.receive(report(Reg::OBLACKM, 0));  // as it was
    EXPECT_EQ(told, 1);
    EXPECT_EQ(lastTold, feed.state());
}

TEST_F(ShowFeedTest, ListenersHearTheNewStateInTheirOrder)
{
    std::string order;
    // The fixture's listener was added first; onChanged returns an id that removeListener takes,
    // and listeners run in the order they were added.
    feed.onChanged([&](const ShowState &s) { order += "a" + std::to_string(s.mainSource); });
    const int b = feed.onChanged([&](const ShowState &s) { order += "b" + std::to_string(s.mainSource); });
    device.receive(report(Reg::ICHM, 3));
    EXPECT_EQ(order, "a3b3");
    feed.removeListener(b);
    device.receive(report(Reg::ICHM, 5));
    EXPECT_EQ(order, "a3b3a5");
    EXPECT_EQ(lastTold.mainSource, 5u);
}

TEST_F(ShowFeedTest, TheModelIsKeptWhenTheDeviceGoesAway)
{
    device.receive(report(Reg::DEV, 89));
    const int model = feed.state().model;
    ASSERT_NE(model, 0);
    // DEV 0 clears deviceKnown but the last recognised model stays; a later DEV 50 replaces it.
    device.receive(report(Reg::DEV, 0));
    EXPECT_FALSE(feed.state().deviceKnown);
    EXPECT_EQ(feed.state().model, model);
    device.receive(report(Reg::DEV, 50));
    EXPECT_EQ(feed.state().model, *app::recogniseModel(50));
    EXPECT_TRUE(feed.state().deviceKnown);
}

TEST_F(ShowFeedTest, TheLinkStateFollowsTheSupervision)
{
    device.loseDevice();
    EXPECT_FALSE(feed.state().linkConnected);
    EXPECT_FALSE(lastTold.linkConnected);
    // At least one notification; the test does not fix how many the loss produces.
    EXPECT_GE(told, 1);
}

TEST_F(ShowFeedTest, NamesOfInputsAndFramesAreTheSources)
{
    app::OperatorNames names;
    names.inputs[0] = QStringLiteral("Camera");
    // sourceNames is zero-based: indexes 0..7 take inputs[0..7] and indexes 8..11 take
    // frames[0..3], so inputs[8] is never shown and frames[3] is source 12 at index 11.
    names.inputs[8] = QStringLiteral("not shown");  // sources 9..12 are the frames
    names.frames[3] = QStringLiteral("Closing");
    feed.setNames(names);
    // One notification for the new names; the repeated call below gives none.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(feed.state().sourceNames[0], QStringLiteral("Camera"));
    EXPECT_EQ(feed.state().sourceNames[8], names.frames[0]);
    EXPECT_EQ(feed.state().sourceNames[11], QStringLiteral("Closing"));
    feed.setNames(names);
    EXPECT_EQ(told, 1) << "the same names change nothing";
}

}  // namespace
}  // namespace varnel::control
