#pragma once
// Open Sound Control packets in and out, encoded and decoded by liblo. A packet
// is one message or a bundle of them (bundles may nest); what liblo cannot read
// makes the packet malformed, and then none of it is used.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::remote {

struct OscArgument {
    char type = 'i';  ///< 'i' int32, 'f' float32, 's' string; any other type is kept by its tag only
    std::int32_t i = 0;
    float f = 0;
    std::string s;
};

struct OscMessage {
    std::string path;
    std::vector<OscArgument> args;
};

struct OscPacket {
    std::vector<OscMessage> messages;
    bool malformed = false;
};

OscPacket decodeOsc(const QByteArray &datagram);
QByteArray encodeOsc(const std::string &path, const std::vector<OscArgument> &args = {});

inline OscArgument oscInt(std::int32_t i) { return {'i', i, 0, {}}; }
inline OscArgument oscFloat(float f) { return {'f', 0, f, {}}; }
inline OscArgument oscString(std::string s) { return {'s', 0, 0, std::move(s)}; }

}  // namespace varnel::remote
