/*
 * Decodes a datagram into a flat list of messages and encodes one message, using liblo for each
 * message. Bundles are walked recursively. Any failure anywhere in a datagram discards every
 * message already decoded from it.
 */
#include "remote/osc/osc_codec.h"

#include <lo/lo.h>

#include <cstring>
#include <memory>

namespace varnel::remote {

namespace {

// Caps bundle nesting, so a deeply nested datagram is refused instead of recursing further.
constexpr int kMaxBundleDepth = 8;

std::int32_t bigEndian32(const char *p)
{
    return std::int32_t(quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 8 |
                        quint32(quint8(p[3])));
}

// The path must start with '/'. liblo then deserialises the whole message, and the unique_ptr
// frees it on every return path.
bool decodeMessage(QByteArray bytes, OscPacket &packet)
{
    const char *path = lo_get_path(bytes.data(), bytes.size());
    if (!path || path[0] != '/')
        return false;
    OscMessage message;
    message.path = path;
    int result = 0;
    std::unique_ptr<std::remove_pointer_t<lo_message>, void (*)(lo_message)> m(
        lo_message_deserialise(bytes.data(), std::size_t(bytes.size()), &result), lo_message_free);
    if (!m || result != 0)
        return false;
    const char *types = lo_message_get_types(m.get());
    lo_arg **argv = lo_message_get_argv(m.get());
    const int argc = lo_message_get_argc(m.get());
    for (int k = 0; k < argc; ++k) {
        // liblo's arguments sit on 4-byte boundaries, its union asks for 8: read the bytes.
        const void *value = argv[k];
        OscArgument a;
        // Only int32, float and string values are copied out; a string becomes a std::string, so
        // it outlives the liblo message.
        a.type = types[k];
        if (a.type == LO_INT32)
            std::memcpy(&a.i, value, sizeof a.i);
        else if (a.type == LO_FLOAT)
            std::memcpy(&a.f, value, sizeof a.f);
        else if (a.type == LO_STRING)
            a.s = static_cast<const char *>(value);
        message.args.push_back(std::move(a));
    }
    packet.messages.push_back(std::move(message));
    return true;
}

bool decodeElement(const QByteArray &bytes, OscPacket &packet, int depth)
{
    static const QByteArray kBundle("#bundle\0", 8);
    if (!bytes.startsWith(kBundle))
        return decodeMessage(bytes, packet);
    // "#bundle", a time tag, then elements each after its 32-bit size. The
    // time tag is not kept: a message is run when it arrives.
    if (depth >= kMaxBundleDepth || bytes.size() < 16)
        return false;
    // Elements start after 16 bytes: the 8-byte "#bundle\0" and the 8-byte time tag. A 36-byte
    // bundle holding one 16-byte message reads size 16 at offset 16 and decodes bytes 20 to 35.
    qsizetype at = 16;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            return false;
        const std::int32_t size = bigEndian32(bytes.constData() + at);
        at += 4;
        // Each size must be positive, a multiple of 4 and no larger than what remains; otherwise
        // the whole datagram is malformed.
        if (size <= 0 || size % 4 != 0 || size > bytes.size() - at)
            return false;
        if (!decodeElement(bytes.mid(at, size), packet, depth + 1))
            return false;
        at += size;
    }
    return true;
}

}  // namespace

OscPacket decodeOsc(const QByteArray &datagram)
{
    OscPacket packet;
    // OSC packets are padded to multiples of 4 bytes, so any other length is refused before liblo
    // sees it.
    if (datagram.isEmpty() || datagram.size() % 4 != 0 || !decodeElement(datagram, packet, 0)) {
        packet.messages.clear();
        packet.malformed = true;
    }
    return packet;
}

QByteArray encodeOsc(const std::string &path, const std::vector<OscArgument> &args)
{
    std::unique_ptr<std::remove_pointer_t<lo_message>, void (*)(lo_message)> m(lo_message_new(), lo_message_free);
    for (const OscArgument &a : args) {
        if (a.type == 'i')
            lo_message_add_int32(m.get(), a.i);
        else if (a.type == 'f')
            lo_message_add_float(m.get(), a.f);
        else if (a.type == 's')
            lo_message_add_string(m.get(), a.s.c_str());
    }
    // liblo reports the serialised length first, the buffer is sized to it, and the size liblo
    // writes back trims the buffer.
    QByteArray bytes(qsizetype(lo_message_length(m.get(), path.c_str())), '\0');
    std::size_t size = std::size_t(bytes.size());
    lo_message_serialise(m.get(), path.c_str(), bytes.data(), &size);
    bytes.truncate(qsizetype(size));
    return bytes;
}

}  // namespace varnel::remote
