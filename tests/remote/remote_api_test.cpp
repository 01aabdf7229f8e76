// A remote action sends exactly what the same operator action sends, and only
// where the window offers it; the state a remote surface reads is what the
// device reported, for the inputs the model has.

#include "remote/api/action_rate.h"
#include "remote/api/api_router.h"
#include "remote/api/remote_command.h"
#include "remote/api/socket_message.h"
#include "remote/switcher.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace varnel::remote {
namespace {

using test::devOf;
using test::report;
using test::Switcher;

// --- every action by path, by message, and by the operator action itself ---------

struct ActionCase {
    const char *path;     ///< after /api/v1/
    const char *message;  ///< the same action as a WebSocket message
    // The operator action the remote forms must match; it runs on a fresh switcher's actions.
    std::function<void(control::OperatorActions &)> action;
    // The expected wire commands. An empty list sets none: the case then only requires that the
    // action sends something and that both remote forms send the same.
    std::vector<std::string> wire;
};

// One row per remote action, in three equivalent forms. EveryListedActionHasACase matches these
// rows to remoteOps() by path prefix.
const ActionCase kActions[] = {
    {"main/3", R"({"op":"main","input":3})", [](auto &a) { a.selectForMain(3); }, {"3CN"}},
    {"preview/5", R"({"op":"preview","input":5})", [](auto &a) { a.selectForPreview(5); }, {"5cn"}},
    {"take", R"({"op":"take"})", [](auto &a) { a.take(); }, {"1TK"}},
    {"black", R"({"op":"black"})", [](auto &a) { a.toggleBlack(); }, {"1OB"}},
    {"freeze/main", R"({"op":"freeze/main"})", [](auto &a) { a.toggleFreezeMain(true); }, {"1FZ"}},
    {"freeze/preview", R"({"op":"freeze/preview"})", [](auto &a) { a.toggleFreezePreview(); }, {"1fz"}},
    {"tbar/40", R"({"op":"tbar","position":40})", [](auto &a) { a.moveTbar(40, false); }, {"40TP"}},
    {"key/2", R"({"op":"key","key":2})", [](auto &a) { a.pressEffectKey(2); }, {}},
    {"transition/6", R"({"op":"transition","effect":6})", [](auto &a) { a.setTransition(6); }, {"6SW"}},
    {"autotake/1", R"({"op":"autotake","on":1})", [](auto &a) { a.setAutotake(true); }, {"1TA"}},
};

TEST(RemoteActions, PathAndMessageSendWhatTheOperatorActionSends)
{
    for (const ActionCase &c : kActions) {
        SCOPED_TRACE(c.path);
        Switcher byAction;
        // The operator action's output becomes the reference for the path and the message below.
        c.action(byAction.control.actions);
        const std::vector<std::string> expected = byAction.device.take();
        if (!c.wire.empty()) {
            EXPECT_EQ(expected, c.wire);
        }
        EXPECT_FALSE(expected.empty()) << "the action sends something";

        Switcher byPath;
        // A POST with no body. Success is 202 with {"ok":true}.
        const ApiAnswer answer = routeApi(byPath.control, "POST", std::string("/api/v1/") + c.path);
        EXPECT_EQ(answer.status, 202);
        EXPECT_EQ(answer.body, (QJsonObject{{"ok", true}}));
        EXPECT_EQ(byPath.device.take(), expected);

        Switcher byMessage;
        // The WebSocket form answers with a result object instead of an HTTP status.
        const QJsonObject reply = answerSocketMessage(byMessage.control, c.message);
        EXPECT_EQ(reply, (QJsonObject{{"type", "result"}, {"ok", true}}));
        EXPECT_EQ(byMessage.device.take(), expected);
    }
}

TEST(RemoteActions, EveryListedActionHasACase)
{
    for (const RemoteOp &op : remoteOps()) {
        const bool found = std::any_of(std::begin(kActions), std::end(kActions), [&](const ActionCase &c) {
            // A row covers an op when its path starts with the op's name, so "freeze/main" covers
            // "freeze". substr from 0 never throws, and a name longer than the path compares
            // unequal.
            return std::string_view(c.path).substr(0, op.name.size()) == op.name;
        });
        EXPECT_TRUE(found) << op.name;
    }
}

// --- refusals: nothing reaches the device --------------------------------------------

struct RefusalCase {
    const char *method;
    const char *path;
    int status;
    const char *error;  ///< a part of the error text
};

// The status tells the kind of refusal: 400 for a bad value on a known action, 404 for a path with
// no action, 405 for a known path with the wrong method. Negative, fractional and overflowing
// numbers all count as not a number.
const RefusalCase kRefusals[] = {
    {"POST", "/api/v1/main/9", 400, "input 9 is not one of 1 to 8"},
    {"POST", "/api/v1/main/0", 400, "input 0"},
    {"POST", "/api/v1/preview/abc", 400, "'abc' is not a number"},
    {"POST", "/api/v1/preview/-1", 400, "is not a number"},
    {"POST", "/api/v1/preview/3.5", 400, "is not a number"},
    {"POST", "/api/v1/preview/99999999999999999999", 400, "is not a number"},
    {"POST", "/api/v1/main", 400, "input number is missing"},
    {"POST", "/api/v1/tbar/256", 400, "position 256"},
    {"POST", "/api/v1/key/13", 400, "key 13"},
    {"POST", "/api/v1/transition/9", 400, "effect 9"},
    {"POST", "/api/v1/autotake/2", 400, "on 2"},
    {"POST", "/api/v1/take/1", 404, "no such path"},
    {"POST", "/api/v1/freeze", 404, "no such path"},
    {"POST", "/api/v1/nothing", 404, "no such path"},
    {"POST", "/api/v2/take", 404, "no such path"},
    {"POST", "/", 404, "no such path"},
    {"GET", "/api/v1/take", 405, "method not allowed"},
    {"GET", "/api/v1/main/3", 405, "method not allowed"},
    {"POST", "/api/v1/state", 405, "method not allowed"},
    {"DELETE", "/api/v1/actions", 405, "method not allowed"},
};

TEST(RemoteActions, BadRequestsSayWhatIsWrongAndSendNothing)
{
    for (const RefusalCase &c : kRefusals) {
        SCOPED_TRACE(c.path);
        Switcher s;
        const ApiAnswer answer = routeApi(s.control, c.method, c.path);
        EXPECT_EQ(answer.status, c.status);
        // Only a fragment of the text is required, so wording around it may change.
        EXPECT_TRUE(answer.body.value("error").toString().contains(QString::fromUtf8(c.error)))
            << answer.body.value("error").toString().toStdString();
        EXPECT_TRUE(s.device.take().empty());
    }
}

TEST(RemoteActions, TheModelDecidesWhatIsOffered)
{
    // Key 6 and the preview freeze exist on some models only: the remote takes
    // them where the window shows them.
    for (int m = 1; m < app::kModelCount; ++m) {
        SCOPED_TRACE(std::string(app::modelEntry(m).code));
        Switcher s(app::modelEntry(m).code);
        const int inputs = app::modelFeatures(m).inputs;
        // For each model the highest input is taken and the one above it refused.
        EXPECT_EQ(routeApi(s.control, "POST", "/api/v1/preview/" + std::to_string(inputs)).status, 202);
        EXPECT_EQ(routeApi(s.control, "POST", "/api/v1/preview/" + std::to_string(inputs + 1)).status, 400);
        // Each key from 1 to kEffectKeyCount is accepted exactly where effectSelectShown says the
        // window shows it.
        for (int key = 1; key <= app::kEffectKeyCount; ++key)
            EXPECT_EQ(routeApi(s.control, "POST", "/api/v1/key/" + std::to_string(key)).status,
                      app::effectSelectShown(m, key) ? 202 : 400)
                << "key " << key;
        EXPECT_EQ(routeApi(s.control, "POST", "/api/v1/freeze/preview").status,
                  app::modelFeatures(m).previewOutput ? 202 : 400);
    }
}

TEST(RemoteActions, NoDeviceNoAction)
{
    test::FakeDevice device;  // connected link, but no model has answered
    control::Control control{device.driver, device.hub};
    // With no model known, every action is refused with 409 before anything is sent.
    const ApiAnswer unknown = routeApi(control, "POST", "/api/v1/take");
    EXPECT_EQ(unknown.status, 409);
    EXPECT_EQ(unknown.body, (QJsonObject{{"error", "device not connected"}}));

    Switcher s;
    // clearSent after the loss, so only what the refused actions might send is checked.
    s.device.loseDevice();
    s.device.clearSent();
    EXPECT_EQ(routeApi(s.control, "POST", "/api/v1/preview/2").status, 409);
    EXPECT_EQ(answerSocketMessage(s.control, R"({"op":"take"})"),
              (QJsonObject{{"type", "error"}, {"error", "device not connected"}}));
    EXPECT_TRUE(s.device.take().empty());
}

TEST(RemoteActions, BadMessagesAreAnsweredAndSendNothing)
{
    // Empty text, text that is not JSON, a non-object, a missing, unknown or non-string op, a
    // missing input, and inputs that are strings, fractional, negative, huge or out of range. Each
    // must get an error reply.
    const char *const messages[] = {
        "", "not json", "[1,2]", R"({"input":3})", R"({"op":"jump"})", R"({"op":7})",
        R"({"op":"main"})", R"({"op":"main","input":"3"})", R"({"op":"main","input":2.5})",
        R"({"op":"main","input":-1})", R"({"op":"main","input":1e12})", R"({"op":"main","input":9})",
    };
    for (const char *m : messages) {
        SCOPED_TRACE(m);
        Switcher s;
        const QJsonObject reply = answerSocketMessage(s.control, m);
        EXPECT_EQ(reply.value("type").toString(), "error");
        EXPECT_FALSE(reply.value("error").toString().isEmpty());
        EXPECT_TRUE(s.device.take().empty());
    }
}

// --- the state ----------------------------------------------------------------------

TEST(RemoteState, IsWhatTheDeviceReportedForTheModelsInputs)
{
    Switcher s;
    // Register reports as the device would send them. The state below must reflect each one: input
    // 1 on main, input 2 on preview, black on, preview frozen, tbar 128, transition 4 running,
    // memory 3 on air.
    s.device.receive(report(Reg::ICHM, 1) + report(Reg::ICHP, 2) + report(Reg::OBLACKM, 1) +
                     report(Reg::IFRZP, 1) + report(Reg::TBARPO, 128) + report(Reg::EFFECT, 1) +
                     report(Reg::EFFBTN, 3) + report(Reg::TAKE, 1) + report(Reg::EFFON, 1) +
                     report(Reg::EFFSW, 4));
    app::OperatorNames names = app::OperatorNames::defaults();
    // The quotes check that a name survives JSON escaping unchanged.
    names.inputs[2] = QStringLiteral("Lectern \"left\"");
    s.control.show.setNames(names);

    const ApiAnswer answer = routeApi(s.control, "GET", "/api/v1/state");
    ASSERT_EQ(answer.status, 200);
    const QJsonObject &state = answer.body;
    EXPECT_EQ(state.value("link").toString(), "connected");
    EXPECT_EQ(state.value("model").toString(), "VRK610");
    const QJsonArray inputs = state.value("inputs").toArray();
    // One entry per input of the model, here the VRK610 this switcher reports.
    ASSERT_EQ(inputs.size(), app::modelFeatures(*app::recogniseModel(devOf("VRK610"))).inputs);
    // Names fall back to "Input n" when no operator name is set.
    EXPECT_EQ(inputs.at(0).toObject(),
              (QJsonObject{{"input", 1}, {"name", "Input 1"}, {"main", true}, {"preview", false}}));
    EXPECT_EQ(inputs.at(1).toObject(),
              (QJsonObject{{"input", 2}, {"name", "Input 2"}, {"main", false}, {"preview", true}}));
    EXPECT_EQ(inputs.at(2).toObject().value("name").toString(), "Lectern \"left\"");
    EXPECT_TRUE(state.value("black").toBool());
    // Main freeze was never reported and reads false.
    EXPECT_EQ(state.value("freeze").toObject(), (QJsonObject{{"main", false}, {"preview", true}}));
    EXPECT_EQ(state.value("tbar").toInt(), 128);
    EXPECT_TRUE(state.value("transitionRunning").toBool());
    EXPECT_EQ(state.value("transition").toInt(), 4);
    EXPECT_EQ(state.value("effect").toObject(),
              (QJsonObject{{"type", "Fade"}, {"memory", 3}, {"onAir", true}}));
    EXPECT_FALSE(state.value("keys").toArray().isEmpty());
}

TEST(RemoteState, WithoutADeviceHasNoModelAndNoInputs)
{
    test::FakeDevice device;
    control::Control control{device.driver, device.hub};
    device.loseDevice();
    // Once the device is lost, the state still answers, with a null model and empty lists.
    const QJsonObject state = routeApi(control, "GET", "/api/v1/state").body;
    EXPECT_EQ(state.value("link").toString(), "disconnected");
    EXPECT_TRUE(state.value("model").isNull());
    EXPECT_TRUE(state.value("inputs").toArray().isEmpty());
    EXPECT_TRUE(state.value("keys").toArray().isEmpty());
}

TEST(RemoteState, TheActionsAreListed)
{
    Switcher s;
    const QJsonArray actions = routeApi(s.control, "GET", "/api/v1/actions").body.value("actions").toArray();
    // One entry per remote op, in remoteOps order: main first, take third.
    ASSERT_EQ(actions.size(), qsizetype(remoteOps().size()));
    EXPECT_EQ(actions.at(0).toObject().value("path").toString(), "/api/v1/main/{n}");
    EXPECT_EQ(actions.at(2).toObject().value("path").toString(), "/api/v1/take");
}

// --- the rate -----------------------------------------------------------------------

TEST(ActionRate, TakesABurstThenTheSteadyRate)
{
    // With 50, the bucket holds a burst of 50 and refills one action every 20 ms, that is 50 per
    // second.
    ActionRate rate(50);
    int taken = 0;
    for (int i = 0; i < 80; ++i)
        taken += rate.take(1000);
    EXPECT_EQ(taken, 50) << "a burst of 50 at one instant";
    // At 1010 ms only half an action has come back since the burst at 1000, so this take is
    // refused.
    EXPECT_FALSE(rate.take(1010)) << "half an action refilled in 10 ms";
    EXPECT_TRUE(rate.take(1020)) << "one action refilled in 20 ms";
    // A second later the bucket is full again, and never fuller.
    taken = 0;
    // 3980 ms after the last take, the refill would far exceed 50, but the bucket stops at 50.
    for (int i = 0; i < 80; ++i)
        taken += rate.take(5000);
    EXPECT_EQ(taken, 50);
    // 4000 is earlier than the last time seen, 5000, so no refill takes place.
    EXPECT_FALSE(rate.take(4000)) << "a clock that goes back refills nothing";
}

}  // namespace
}  // namespace varnel::remote
