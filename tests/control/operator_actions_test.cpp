// Each operator action writes exactly what the main window's button writes, over
// a driver whose last reports are given: a wrong register, a wrong order, a
// missing or an extra write is a change of the wire traffic every surface sees.

#include "control/operator_actions.h"
#include "support/fake_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varnel::control {
namespace {

using test::report;

// One table row: the reports are fed to a fresh fake device, then the action runs on a new
// OperatorActions over it, and wire must equal the device's writes, one string per write and in
// order, so an extra, missing or reordered write fails the row. name labels a failure and,
// cleaned, names the generated test.
struct ActionCase {
    const char *name;
    // Concatenated report() strings; an empty string runs the action on a driver that has reported
    // nothing, as in the frame fade row refused before a report.
    std::string reports;  ///< what the device reported before the action
    // Takes only the actions object; rows that care about a return value, such as
    // setFrameFadeDuration or recallUserKey, check it inside the lambda.
    std::function<void(OperatorActions &)> action;
    std::vector<std::string> wire;
};

// A title (2) or PiP (3) effect on air: TAKE 1.
const std::string kTitleOnAir = report(Reg::EFFECT, 2) + report(Reg::TAKE, 1);
// With either of these reported, a source press with no switch button down writes nothing, unless
// autotake is reported on (then preview takes it) or the third argument, the single-output flag,
// is false.
const std::string kPipOnAir = report(Reg::EFFECT, 3) + report(Reg::TAKE, 1);

// Values read from the rows: a downward bar of 40 is sent as 255 - 40 = 215; a bar already at the
// reported position, or outside 0..255, writes nothing; the frame fade accepts 5 to 50, and a
// refused value rewrites the device's last reported duration, or nothing before any report; the
// fade colour goes out blue, green, red; setAutolock(true) writes 0YI and false writes 1YI; each
// logo write is preceded by the input number in PC.
const ActionCase kCases[] = {
    // Sources.
    {"source for preview", "", [](OperatorActions &a) { a.selectForPreview(3); }, {"3cn"}},
    {"source for main", "", [](OperatorActions &a) { a.selectForMain(11); }, {"11CN"}},
    {"source out of range", "", [](OperatorActions &a) { a.selectForPreview(13); a.selectForMain(0); }, {}},
    {"source pressed, no effect on air", "", [](OperatorActions &a) { a.pressSource(5, {true, true}, true); }, {"5cn"}},
    {"source pressed, cut taken", report(Reg::EFFECT, 0) + report(Reg::TAKE, 1),
     [](OperatorActions &a) { a.pressSource(4, {}, true); }, {"4cn"}},
    {"source pressed, title on air, no switch down", kTitleOnAir,
     [](OperatorActions &a) { a.pressSource(4, {}, true); }, {}},
    {"source pressed, title on air, switch main down", kTitleOnAir,
     [](OperatorActions &a) { a.pressSource(6, {true, false}, true); }, {"6CN"}},
    {"source pressed, PiP on air, switch preview down", kPipOnAir,
     [](OperatorActions &a) { a.pressSource(2, {false, true}, true); }, {"2cn"}},
    {"source pressed, PiP on air, both down", kPipOnAir,
     [](OperatorActions &a) { a.pressSource(9, {true, true}, true); }, {"9CN", "9cn"}},
    {"source pressed, title on air, autotake on", kTitleOnAir + report(Reg::TAKEAUTO, 1),
     [](OperatorActions &a) { a.pressSource(7, {}, true); }, {"7cn"}},
    {"source pressed, title on air, autotake on, switch preview down", kTitleOnAir + report(Reg::TAKEAUTO, 1),
     [](OperatorActions &a) { a.pressSource(7, {false, true}, true); }, {"7cn", "7cn"}},
    {"source pressed, title on air, autotake on, switch main down", kTitleOnAir + report(Reg::TAKEAUTO, 1),
     [](OperatorActions &a) { a.pressSource(7, {true, false}, true); }, {"7CN"}},
    {"source pressed, title on air, single output", kTitleOnAir,
     [](OperatorActions &a) { a.pressSource(1, {}, false); }, {"1cn"}},
    {"source pressed out of range", "", [](OperatorActions &a) { a.pressSource(0, {}, true); }, {}},
    // Black and freeze.
    {"black on", report(Reg::OBLACKM, 0), [](OperatorActions &a) { a.toggleBlack(); }, {"1OB"}},
    {"black off", report(Reg::OBLACKM, 1), [](OperatorActions &a) { a.toggleBlack(); }, {"0OB"}},
    {"freeze main on", report(Reg::IFRZM, 0), [](OperatorActions &a) { a.toggleFreezeMain(true); }, {"1FZ"}},
    {"freeze main off", report(Reg::IFRZM, 1), [](OperatorActions &a) { a.toggleFreezeMain(true); }, {"0FZ"}},
    {"freeze, single output: both", report(Reg::IFRZM, 0) + report(Reg::IFRZP, 1),
     [](OperatorActions &a) { a.toggleFreezeMain(false); }, {"1FZ", "1fz"}},
    {"freeze preview on", report(Reg::IFRZP, 0), [](OperatorActions &a) { a.toggleFreezePreview(); }, {"1fz"}},
    {"freeze preview off", report(Reg::IFRZP, 1), [](OperatorActions &a) { a.toggleFreezePreview(); }, {"0fz"}},
    // TAKE and the T-bar.
    {"take", report(Reg::TAKE, 0), [](OperatorActions &a) { a.take(); }, {"1TK"}},
    {"take again", report(Reg::TAKE, 1), [](OperatorActions &a) { a.take(); }, {"0TK"}},
    {"tbar upwards", report(Reg::TBARPO, 0), [](OperatorActions &a) { a.moveTbar(40, false); }, {"40TP"}},
    {"tbar downwards", report(Reg::TBARPO, 0), [](OperatorActions &a) { a.moveTbar(40, true); }, {"215TP"}},
    {"tbar where the device is", report(Reg::TBARPO, 40), [](OperatorActions &a) { a.moveTbar(40, false); }, {}},
    {"tbar off its travel", "", [](OperatorActions &a) { a.moveTbar(256, false); a.moveTbar(-1, true); }, {}},
    {"effect ended with the bar at the top", report(Reg::TBARPO, 255),
     [](OperatorActions &a) { a.tbarEffectEnded(); }, {"0TP"}},
    {"effect ended with the bar elsewhere", report(Reg::TBARPO, 254),
     [](OperatorActions &a) { a.tbarEffectEnded(); }, {}},
    {"autotake on", "", [](OperatorActions &a) { a.setAutotake(true); }, {"1TA"}},
    {"autotake off", "", [](OperatorActions &a) { a.setAutotake(false); }, {"0TA"}},
    // Transition.
    {"transition type", "", [](OperatorActions &a) { a.setTransition(6); }, {"6SW"}},
    {"frame fade duration", "", [](OperatorActions &a) { EXPECT_TRUE(a.setFrameFadeDuration(25)); }, {"25Lf"}},
    {"frame fade limits", "", [](OperatorActions &a) { a.setFrameFadeDuration(5); a.setFrameFadeDuration(50); },
     {"5Lf", "50Lf"}},
    {"frame fade refused before a report", "", [](OperatorActions &a) { EXPECT_FALSE(a.setFrameFadeDuration(51)); },
     {}},
    {"frame fade refused sends the device's value", report(Reg::LFRAMEDUR, 30),
     [](OperatorActions &a) { EXPECT_FALSE(a.setFrameFadeDuration(4)); }, {"30Lf"}},
    {"fade colour: blue, green, red", "", [](OperatorActions &a) { a.setFadeColour(10, 20, 30); },
     {"30SB", "20SG", "10SR"}},
    // Effect keys: a device key sends its memory; a user key recalled while no
    // effect runs loads its preset (here the start-up one) into memory 7.
    {"device key", "", [](OperatorActions &a) { a.pressEffectKey(3); }, {"3EI"}},
    {"user key recalled", report(Reg::EFFON, 0), [](OperatorActions &a) { a.pressEffectKey(9); },
     {"7EI", "0EF", "20ED", "128ea", "128eb", "128ec", "128ed", "128ee", "128ef", "255eg", "255eh", "0ei", "0ej",
      "0eO", "0EO", "10Eo", "0EC", "10Ec", "0es"}},
    {"user key while an effect runs", report(Reg::EFFON, 1), [](OperatorActions &a) { a.pressEffectKey(12); },
     {"7EI"}},
    {"device key is not recalled", report(Reg::EFFON, 0),
     [](OperatorActions &a) { EXPECT_FALSE(a.recallUserKey(6)); }, {}},
    {"no such key", "", [](OperatorActions &a) { a.pressEffectKey(13); a.pressEffectKey(0); }, {}},
    // Logo layers and the input menus.
    {"input logo on", "", [](OperatorActions &a) { a.setInputLogo(3, true); }, {"3PC", "1LD"}},
    {"input logo off", "", [](OperatorActions &a) { a.setInputLogo(8, false); }, {"8PC", "0LD"}},
    {"input logo of no input", "", [](OperatorActions &a) { a.setInputLogo(9, true); a.setInputLogo(0, true); }, {}},
    {"layer logo of an input", "", [](OperatorActions &a) { a.setLayerLogo(4, 1, 9, false); a.setLayerLogo(4, 2, 0, false); },
     {"4PC", "9LA", "4PC", "0LB"}},
    {"layer logo on every input", "", [](OperatorActions &a) { a.setLayerLogo(2, 2, 5, true); a.setLayerLogo(2, 1, 0, true); },
     {"2PC", "5lB", "2PC", "0lA"}},
    {"no such layer or input", "", [](OperatorActions &a) { a.setLayerLogo(9, 1, 1, false); a.setLayerLogo(1, 3, 1, false); },
     {}},
    {"sync loss source", "", [](OperatorActions &a) { a.setSyncLossSource(0); a.setSyncLossSource(12); },
     {"0YL", "12YL"}},
    {"autolock", "", [](OperatorActions &a) { a.setAutolock(true); a.setAutolock(false); }, {"0YI", "1YI"}},
};

// No shared state: each row builds its own device and actions inside the test body, so nothing
// written or reported by one row reaches the next.
class OperatorActionWire : public ::testing::TestWithParam<ActionCase> {};

TEST_P(OperatorActionWire, SendsWhatTheWindowSends)
{
    const ActionCase &c = GetParam();
    test::FakeDevice device;
    // The reports reach the driver before the actions exist, so whatever a row's action depends
    // on, such as TAKE or EFFON, must come from what the driver already holds rather than from
    // watching later reports.
    device.receive(c.reports);
    // Drops anything written before the action, so the comparison holds only the action's own
    // writes.
    device.clearSent();
    // Never made to follow the hub, so every key keeps the start-up preset; that preset is what
    // the user-key row expects on the wire after 7EI.
    TEffectSlots keySlots(device.driver);
    OperatorActions actions(device.driver, keySlots);
    c.action(actions);
    EXPECT_EQ(device.take(), c.wire) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Actions, OperatorActionWire, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ActionCase> &info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore: row 18, "freeze, single
                             // output: both", becomes freeze__single_output__both_18.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             // The row index keeps the names unique even where two row names clean
                             // to the same text.
                             return name + "_" + std::to_string(info.index);
                         });

// pressSource tells whether a switch button took the source while a title or PiP is on air; a
// press that goes to preview because nothing is on air returns false although both buttons are
// down.
TEST(OperatorActions, PressSourceSaysWhenASwitchButtonTookIt)
{
    test::FakeDevice device;
    TEffectSlots keySlots(device.driver);
    OperatorActions actions(device.driver, keySlots);
    // Nothing reported yet, so the press goes to preview as in the no-effect table row and is not
    // a switch-button take.
    EXPECT_FALSE(actions.pressSource(3, {true, true}, true)) << "no window effect on air";
    device.receive(kTitleOnAir);
    EXPECT_FALSE(actions.pressSource(3, {}, true));
    EXPECT_TRUE(actions.pressSource(3, {true, false}, true));
    EXPECT_TRUE(actions.pressSource(3, {false, true}, true));
}

// tbarSend takes the bar position, whether the bar reads downwards, and the device's reported
// position, and gives the value to send or none.
TEST(TbarSend, ReadsTheBarEitherWayAndSkipsTheDevicePosition)
{
    // Upwards the position is sent as it is; downwards it becomes 255 minus the position, so 0
    // gives 255 and 255 gives 0.
    EXPECT_EQ(tbarSend(0, false, 9), 0u);
    EXPECT_EQ(tbarSend(0, true, 9), 255u);
    EXPECT_EQ(tbarSend(255, true, 9), 0u);
    // 255 - 200 = 55 equals the device position, so there is nothing to send.
    EXPECT_EQ(tbarSend(200, true, 55), std::nullopt);
    // 256 is beyond the 0..255 travel and is refused whatever the device reports.
    EXPECT_EQ(tbarSend(256, false, 0), std::nullopt);
}

}  // namespace
}  // namespace varnel::control
