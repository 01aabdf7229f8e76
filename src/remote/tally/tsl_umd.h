#pragma once
// TSL UMD version 5.0 tally messages, as plain bytes: one display message per
// packet (many receivers read only the first of a packet), and the TCP wrapper
// that frames a packet with DLE/STX and doubles every DLE inside it.
//
// Packet: byte count (16-bit little-endian, of what follows it), version 0,
// flags (bit 0: the text is UTF-16LE), screen (16-bit LE), then the display
// message: index (16-bit LE), control (16-bit LE: right tally bits 0-1, text
// tally 2-3, left tally 4-5, brightness 6-7), text length in bytes (16-bit LE)
// and the text.

#include "control/show_state.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace varnel::remote {

enum class TallyColour : quint8 { Off = 0, Red = 1, Green = 2, Amber = 3 };

/// What one display shows.
struct TallyDisplay {
    int index = 0;  ///< display index, 0..65534
    TallyColour left = TallyColour::Off;
    TallyColour text = TallyColour::Off;
    TallyColour right = TallyColour::Off;
    int brightness = 3;  ///< 0..3
    QString label;

    bool operator==(const TallyDisplay &) const = default;
};

/// The UDP packet for `display` on `screen`: ASCII text as it is, any other
/// text in UTF-16LE with the flag set; text longer than a packet allows is cut.
QByteArray tslPacket(int screen, const TallyDisplay &display);
/// `packet` for a TCP stream: DLE STX, then the packet with each DLE doubled.
QByteArray tslTcpFrame(const QByteArray &packet);

/// One display per input of the model that answers, index input - 1 + `offset`:
/// the operator's name, left tally red on main, right tally green on preview,
/// text tally red on main, else green on preview, else off, full brightness.
/// None while no model answers.
std::vector<TallyDisplay> tallyDisplays(const control::ShowState &state, int offset);

}  // namespace varnel::remote
