// OSC in: packets decoded by liblo (bundles too; anything it cannot read makes
// the packet malformed), and each message run as the same remote command as
// the HTTP API, with wrong types and values dropped before the device hears
// anything.

#include "remote/api/api_router.h"
#include "remote/osc/osc_codec.h"
#include "remote/osc/osc_commands.h"
#include "remote/switcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel::remote {
namespace {

using test::report;
using test::Switcher;

// Builds an OSC bundle by hand, apart from the codec under test: the 8-byte "#bundle" header with
// its terminator, an 8-byte time tag, then each element preceded by its size as a 32-bit
// big-endian count. A 20-byte element gets the prefix bytes 0, 0, 0, 20. Elements are appended
// unchecked, so a caller can nest bundles or put in bytes that are no message at all.
QByteArray bundle(const std::vector<QByteArray> &elements)
{
    QByteArray b("#bundle\0", 8);
    b += QByteArray("\0\0\0\0\0\0\0\1", 8);  // "immediately"
    for (const QByteArray &e : elements) {
        // The size is read before the element is appended. Each shifted value is stored as a char,
        // which keeps only its low 8 bits, so the most significant byte goes first.
        const quint32 n = quint32(e.size());
        b += char(n >> 24);
        b += char(n >> 16);
        b += char(n >> 8);
        b += char(n);
        b += e;
    }
    return b;
}

TEST(OscCodec, RoundTripsMessagesAndBundles)
{
    const QByteArray one = encodeOsc("/varnel/name", {oscInt(3), oscString("Caméra"), oscFloat(0.25f)});
    // OSC pads each string, and so the whole message, to a multiple of four bytes.
    EXPECT_EQ(one.size() % 4, 0);
    const OscPacket p = decodeOsc(one);
    ASSERT_FALSE(p.malformed);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].path, "/varnel/name");
    ASSERT_EQ(p.messages[0].args.size(), 3u);
    EXPECT_EQ(p.messages[0].args[0].type, 'i');
    EXPECT_EQ(p.messages[0].args[0].i, 3);
    // The accented character checks that a non-ASCII string comes back unchanged.
    EXPECT_EQ(p.messages[0].args[1].s, "Caméra");
    // Exact float equality is sound here because 0.25 is exact in binary.
    EXPECT_EQ(p.messages[0].args[2].f, 0.25f);

    // The bytes of "/varnel/take" with no argument, as the format lays them out.
    EXPECT_EQ(encodeOsc("/varnel/take"), QByteArray("/varnel/take\0\0\0\0,\0\0\0", 20));

    // An outer bundle holding a message and a nested bundle; decoding flattens both into one
    // message list, in the order they appear.
    const OscPacket both = decodeOsc(bundle({encodeOsc("/varnel/preview", {oscInt(2)}),
                                             bundle({encodeOsc("/varnel/take")})}));
    ASSERT_FALSE(both.malformed);
    ASSERT_EQ(both.messages.size(), 2u);
    EXPECT_EQ(both.messages[0].path, "/varnel/preview");
    EXPECT_EQ(both.messages[1].path, "/varnel/take");
}

TEST(OscCodec, MalformedPacketsAreRefusedWhole)
{
    // The loop wraps the message in nine bundles, which is more nesting than the decoder accepts.
    QByteArray deep = encodeOsc("/varnel/take");
    for (int i = 0; i < 9; ++i)
        deep = bundle({deep});
    QByteArray badSize = bundle({encodeOsc("/varnel/take")});
    // The header and time tag fill bytes 0 to 15, so byte 19 is the low byte of the first
    // element's size. That size becomes 0x7F (127), while only 20 bytes follow.
    badSize[19] = char(0x7F);
    const QByteArray take = encodeOsc("/varnel/take");
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // Every case must come back malformed and with no messages, even one where a good message was
    // decoded before the fault.
    const Case cases[] = {
        {"empty", {}},
        {"not a multiple of four", QByteArray("/a\0", 3)},
        {"no leading slash", QByteArray("abc\0,\0\0\0", 8)},
        {"path without its end", QByteArray("/varnel/take", 12)},
        {"type tags cut off", QByteArray("/x\0\0,ii\0\0\0\0\1", 12)},
        {"bundle element larger than the bundle", badSize},
        {"a good message after a bad one", bundle({take, QByteArray("zzzz")})},
        {"bundles nested too deep", deep},
        {"noise", QByteArray("\xff\x00\x13\x37\x42\x42\x42\x42", 8)},
    };
    for (const Case &c : cases) {
        const OscPacket p = decodeOsc(c.bytes);
        EXPECT_TRUE(p.malformed) << c.what;
        EXPECT_TRUE(p.messages.empty()) << c.what;
    }
}

TEST(OscCommands, SendWhatTheSameApiActionSends)
{
    struct Case {
        OscMessage message;
        const char *path;  ///< the HTTP API's path for the same action
    };
    // Tbar floats map onto 0–255: 0.5 gives 128 and 1.0 gives 255, which fits 0.5 × 255 = 127.5
    // rounded up.
    const Case cases[] = {
        {{"/varnel/main", {oscInt(3)}}, "main/3"},
        {{"/varnel/preview", {oscInt(5)}}, "preview/5"},
        {{"/varnel/take", {}}, "take"},
        {{"/varnel/black", {}}, "black"},
        {{"/varnel/tbar", {oscFloat(0.5f)}}, "tbar/128"},
        {{"/varnel/tbar", {oscFloat(1.0f)}}, "tbar/255"},
        {{"/varnel/key", {oscInt(2)}}, "key/2"},
        {{"/varnel/transition", {oscInt(6)}}, "transition/6"},
        {{"/varnel/autotake", {oscInt(1)}}, "autotake/1"},
        {{"/varnel/freeze/main", {oscInt(1)}}, "freeze/main"},
        {{"/varnel/freeze/preview", {oscInt(1)}}, "freeze/preview"},
    };
    // Each case uses two fresh switchers, so the HTTP path's output is the reference and nothing
    // carries over between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.path);
        Switcher byPath;
        // ASSERT, so a refused path stops the case before an empty list could match an empty list.
        ASSERT_EQ(routeApi(byPath.control, "POST", std::string("/api/v1/") + c.path).status, 202);
        const std::vector<std::string> expected = byPath.device.take();
        Switcher byOsc;
        EXPECT_EQ(runOscMessage(byOsc.control, c.message).kind, OscOutcome::Done);
        EXPECT_EQ(byOsc.device.take(), expected);
    }
    // One more switcher checks one wire command directly, and that subscribe yields Subscribe
    // rather than Done.
    Switcher sw;
    EXPECT_EQ(runOscMessage(sw.control, {"/varnel/main", {oscInt(3)}}).kind, OscOutcome::Done);
    EXPECT_EQ(sw.device.take(), std::vector<std::string>{"3CN"});
    EXPECT_EQ(runOscMessage(sw.control, {"/varnel/subscribe", {}}).kind, OscOutcome::Subscribe);
}

TEST(OscCommands, FreezeIsSetNotPressed)
{
    Switcher sw;
    // The device first reports main freeze on, and clearSent discards what was sent earlier, so
    // only the OSC messages' output is checked.
    sw.device.receive(report(Reg::IFRZM, 1));
    sw.device.clearSent();
    EXPECT_EQ(runOscMessage(sw.control, {"/varnel/freeze/main", {oscInt(1)}}).kind, OscOutcome::Done);
    // The argument names the wanted state: asking for on while already on sends nothing, and
    // asking for off then sends.
    EXPECT_TRUE(sw.device.take().empty());  // on already
    EXPECT_EQ(runOscMessage(sw.control, {"/varnel/freeze/main", {oscInt(0)}}).kind, OscOutcome::Done);
    EXPECT_FALSE(sw.device.take().empty());
}

TEST(OscCommands, WrongTypesAndValuesAreDroppedUnsent)
{
    // Each message breaks one rule: a float for an int, inputs out of range, missing or extra
    // arguments, tbar outside 0–1 or NaN or given as an int, an argument to a command without one,
    // freeze values other than 0 and 1, a string key, unknown paths and another namespace.
    const OscMessage cases[] = {
        {"/varnel/main", {oscFloat(3)}},
        {"/varnel/main", {oscInt(99)}},
        {"/varnel/main", {oscInt(-1)}},
        {"/varnel/main", {}},
        {"/varnel/main", {oscInt(3), oscInt(4)}},
        {"/varnel/tbar", {oscFloat(1.5f)}},
        {"/varnel/tbar", {oscFloat(-0.1f)}},
        {"/varnel/tbar", {oscFloat(std::numeric_limits<float>::quiet_NaN())}},
        {"/varnel/tbar", {oscInt(1)}},
        {"/varnel/take", {oscInt(1)}},
        {"/varnel/freeze/main", {oscInt(2)}},
        {"/varnel/freeze/main", {}},
        {"/varnel/key", {oscString("2")}},
        {"/varnel/nothing", {}},
        {"/other/main", {oscInt(1)}},
        {"/varnel/subscribe", {oscInt(1)}},
    };
    for (const OscMessage &m : cases) {
        Switcher sw;
        const OscOutcome outcome = runOscMessage(sw.control, m);
        EXPECT_EQ(outcome.kind, OscOutcome::Dropped) << m.path;
        // Every drop must carry a reason.
        EXPECT_FALSE(outcome.why.empty()) << m.path;
        EXPECT_TRUE(sw.device.take().empty()) << m.path;
    }
    Switcher gone;
    // After the loss, clearSent leaves only what the OSC message might send; a well-formed take
    // must still be dropped with this reason.
    gone.device.loseDevice();
    gone.device.clearSent();
    EXPECT_EQ(runOscMessage(gone.control, {"/varnel/take", {}}).why, "device not connected");
    EXPECT_TRUE(gone.device.take().empty());
}

}  // namespace
}  // namespace varnel::remote
