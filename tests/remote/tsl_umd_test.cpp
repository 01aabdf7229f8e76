// TSL UMD 5.0 packets byte for byte, built by hand from the published layout,
// and the displays the show state gives.

#include "remote/tally/tsl_umd.h"
#include "remote/switcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::remote {
namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

TallyDisplay display(int index, TallyColour left, TallyColour text, TallyColour right, const QString &label)
{
    TallyDisplay d;
    d.index = index;
    d.left = left;
    d.text = text;
    d.right = right;
    d.label = label;
    return d;
}

using C = TallyColour;

TEST(TslUmd, PacketsFollowTheLayout)
{
    struct Case {
        const char *what;
        int screen;
        TallyDisplay display;
        QByteArray packet;
    };
    const Case cases[] = {
        {"on main, ASCII", 0, display(0, C::Red, C::Red, C::Off, "Cam 1"),
         // count 15 | ver | flags | screen | index | control 0xD4: left red, text red, brightness 3 | length 5 | text
         bytes({0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD4, 0x00, 0x05, 0x00, 'C', 'a', 'm', ' ', '1'})},
        {"on preview", 1, display(3, C::Off, C::Green, C::Green, "PC"),
         // control 0xCA: right green, text green, brightness 3
         bytes({0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0xCA, 0x00, 0x02, 0x00, 'P', 'C'})},
        {"off, no name", 0x1234, display(0x0102, C::Off, C::Off, C::Off, ""),
         bytes({0x0A, 0x00, 0x00, 0x00, 0x34, 0x12, 0x02, 0x01, 0xC0, 0x00, 0x00, 0x00})},
        {"a name beyond ASCII goes in UTF-16LE with the flag", 0, display(7, C::Red, C::Red, C::Green, "Caméra"),
         bytes({0x16, 0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0xD6, 0x00, 0x0C, 0x00, 'C', 0, 'a', 0, 'm', 0,
                0xE9, 0, 'r', 0, 'a', 0})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tslPacket(c.screen, c.display).toHex(' '), c.packet.toHex(' ')) << c.what;
}

TEST(TslUmd, TcpFramingDoublesEveryDle)
{
    const QByteArray packet = bytes({0x0A, 0x00, 0x00, 0x00, 0xFE, 0x00, 0xFE, 0xFE, 0xC0, 0x00, 0x00, 0x00});
    EXPECT_EQ(tslTcpFrame(packet).toHex(' '),
              bytes({0xFE, 0x02, 0x0A, 0x00, 0x00, 0x00, 0xFE, 0xFE, 0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xC0, 0x00, 0x00,
                     0x00})
                  .toHex(' '));
    // A packet with the screen 0xFE and index 0xFEFE, as built.
    TallyDisplay d = display(0xFEFE, C::Off, C::Off, C::Off, "");
    EXPECT_EQ(tslTcpFrame(tslPacket(0xFE, d)), tslTcpFrame(packet));
}

TEST(TslUmd, OneDisplayPerInputOfTheModel)
{
    test::Switcher sw;  // a VRK610: eight inputs
    sw.device.receive(test::report(Reg::ICHM, 2) + test::report(Reg::ICHP, 4));
    control::ShowState state = sw.control.show.state();
    state.sourceNames[1] = QStringLiteral("Stage");
    const std::vector<TallyDisplay> displays = tallyDisplays(state, 10);
    ASSERT_EQ(displays.size(), 8u);
    for (int n = 1; n <= 8; ++n) {
        const TallyDisplay &d = displays[std::size_t(n - 1)];
        EXPECT_EQ(d.index, n + 9);
        EXPECT_EQ(d.brightness, 3);
        EXPECT_EQ(d.left, n == 2 ? C::Red : C::Off) << n;
        EXPECT_EQ(d.right, n == 4 ? C::Green : C::Off) << n;
        EXPECT_EQ(d.text, n == 2 ? C::Red : n == 4 ? C::Green : C::Off) << n;
    }
    EXPECT_EQ(displays[1].label, QStringLiteral("Stage"));

    // The same input on both: red left, green right, red text.
    state.previewSource = 2;
    const TallyDisplay both = tallyDisplays(state, 0)[1];
    EXPECT_EQ(both.left, C::Red);
    EXPECT_EQ(both.right, C::Green);
    EXPECT_EQ(both.text, C::Red);

    state.deviceKnown = false;
    EXPECT_TRUE(tallyDisplays(state, 0).empty());
}

}  // namespace
}  // namespace varnel::remote
