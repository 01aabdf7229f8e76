/*
 * Builds TSL UMD 5.0 bytes from the show state. tallyDisplays turns a ShowState into one
 * TallyDisplay per input, tslPacket encodes one display as a packet, and tslTcpFrame wraps such a
 * packet for a stream.
 */
#include "remote/tally/tsl_umd.h"

#include "core/model/model_catalogue.h"

#include <algorithm>

namespace varnel::remote {

namespace {

constexpr char kDle = char(0xFE);
constexpr char kStx = char(0x02);
constexpr int kMaxText = 0xFFFF - 12;  ///< what the 16-bit byte count leaves for the text

void put16(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

bool ascii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

QByteArray tslPacket(int screen, const TallyDisplay &display)
{
    const bool wide = !ascii(display.label);
    QByteArray text;
    if (wide) {
        for (QChar c : display.label) {
            text.append(char(c.unicode() & 0xFF));
            text.append(char(c.unicode() >> 8));
        }
    } else {
        text = display.label.toLatin1();
    }
    // Wide text is cut to an even length so that no UTF-16 unit is split; kMaxText is odd, so a
    // wide label stops one byte short of it. Characters outside the BMP take two units, since the
    // loop walks QChar.
    text.truncate(kMaxText & (wide ? ~1 : ~0));

    // Example: right Green (2), text Red (1), left Red (1) and brightness 3 give 2 | 4 | 16 | 192
    // = 214. A brightness outside 0..3 is clamped first.
    const int control = int(display.right) | int(display.text) << 2 | int(display.left) << 4 |
                        (std::clamp(display.brightness, 0, 3) << 6);
    QByteArray body;
    body.append(char(0));           // version
    body.append(char(wide ? 1 : 0));  // flags
    put16(body, screen);
    put16(body, display.index);
    put16(body, control);
    put16(body, int(text.size()));
    body.append(text);

    QByteArray packet;
    // The leading count covers only the body, not its own two bytes.
    put16(packet, int(body.size()));
    return packet + body;
}

QByteArray tslTcpFrame(const QByteArray &packet)
{
    QByteArray frame;
    frame.reserve(packet.size() + 8);
    frame.append(kDle);
    frame.append(kStx);
    for (char c : packet) {
        frame.append(c);
        // Doubling lets a receiver tell a data byte equal to DLE from the start of a frame.
        if (c == kDle)
            frame.append(kDle);
    }
    return frame;
}

std::vector<TallyDisplay> tallyDisplays(const control::ShowState &state, int offset)
{
    std::vector<TallyDisplay> displays;
    if (!state.deviceKnown)
        return displays;
    const int inputs = app::modelFeatures(state.model).inputs;
    // Example: with offset 1, inputs 1..4 get indexes 1..4. An input on both main and preview
    // shows red left, green right and red text. sourceNames must hold a name for every input.
    for (int n = 1; n <= inputs; ++n) {
        const bool main = state.mainSource == std::uint32_t(n);
        const bool preview = state.previewSource == std::uint32_t(n);
        TallyDisplay d;
        d.index = n - 1 + offset;
        d.left = main ? TallyColour::Red : TallyColour::Off;
        d.right = preview ? TallyColour::Green : TallyColour::Off;
        d.text = main ? TallyColour::Red : preview ? TallyColour::Green : TallyColour::Off;
        d.label = state.sourceNames[std::size_t(n - 1)];
        displays.push_back(d);
    }
    return displays;
}

}  // namespace varnel::remote
