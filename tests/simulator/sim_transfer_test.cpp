// The device side of the picture transfer: "6LM" into raw mode, Intel HEX
// records checked and answered ".1"/".0", a picture sent group by group (plain
// and run-length coded components, repeat records) stored pixel for pixel, and
// a stored picture sent back on request. The records are built here, by the
// test's own encoder, not by the simulator's.
#include "hex_record.h"
#include "simulator/sim_fixture.h"

#include <cstdio>

using namespace varnel;
using namespace varnel::sim;
using namespace varnel::sim::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one record line: a byte count, the 16-bit param as high then low byte, the type, the
// data, then a checksum that makes all bytes sum to zero mod 256. For example, record(0x02, 3) has
// bytes 00 00 03 02, which sum to 5, so the checksum is (256 - 5) % 256 = 0xFB, giving
// ":00000302FB". The count is cast to one byte, so data beyond 255 bytes would wrap.
std::string record(std::uint8_t type, std::uint16_t param, const Bytes &data = {})
{
    Bytes all = {static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(param >> 8),
                 static_cast<std::uint8_t>(param), type};
    all.insert(all.end(), data.begin(), data.end());
    int sum = 0;
    std::string text = ":";
    // Two hex digits plus the terminating NUL.
    char hex[3];
    for (std::uint8_t b : all) {
        sum += b;
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
    }
    // The outer % 256 turns a sum that is already a multiple of 256 into 00 instead of 256, which
    // "%02X" would print as three digits and the buffer would cut short.
    std::snprintf(hex, sizeof hex, "%02X", (256 - sum % 256) % 256);
    return text + hex;
}

// The pixels are row by row, three bytes each, with all frames stacked top to bottom, so rgb holds
// width * height() * 3 bytes.
struct Picture {
    int width = 0, frameHeight = 0, frames = 1;
    Bytes rgb;
    int height() const { return frameHeight * frames; }
};

/// A picture whose groups give plain, coded and repeated records.
Picture samplePicture(int width, int frameHeight, int frames)
{
    // Rows where y % 4 is 2 or 3 are a single colour, so their groups repeat and their components
    // code shorter. The other rows vary with x and y, so their components stay plain. Values such
    // as x * 7 + y wrap when cast to a byte.
    Picture p{width, frameHeight, frames, {}};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const bool flat = y % 4 >= 2;  // two rows in four are one colour
            p.rgb.push_back(static_cast<std::uint8_t>(flat ? 0x80 : x * 7 + y));
            p.rgb.push_back(static_cast<std::uint8_t>(flat ? 0x40 : (x / 5) * 30));
            p.rgb.push_back(static_cast<std::uint8_t>(flat ? 0x20 : 200 - y));
        }
    return p;
}

// Takes byte k of each three-byte pixel in the interleaved group, giving one component of up to 32
// bytes.
Bytes component(const Bytes &group, int k)
{
    Bytes out;
    for (std::size_t i = static_cast<std::size_t>(k); i < group.size(); i += 3)
        out.push_back(group[i]);
    return out;
}

// Run-length codes the component as (count, value) pairs. Since a group holds at most 32 pixels, a
// run never exceeds 32 and fits its byte. Four 0x0A then one 0x14 code to 04 0A 01 14, the record
// checked in RecordsOfTheProtocol.
std::string componentRecord(const Bytes &bytes, int k)
{
    Bytes coded;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i])
            ++run;
        coded.push_back(static_cast<std::uint8_t>(run));
        coded.push_back(bytes[i]);
        i += run;
    }
    // The low bits give the component number from 1 to 3, and 0x20 marks the third one, which
    // retrieve takes to mean the group is complete.
    const auto code = static_cast<std::uint16_t>((k + 1) | (k == 2 ? 0x20 : 0));
    // The coded form, with flag 0x10, is used only when it is strictly shorter. For 32 different
    // bytes it would take 64, so those go plain.
    if (coded.size() < bytes.size())
        return record(0x00, static_cast<std::uint16_t>(code | 0x10), coded);
    return record(0x00, code, bytes);
}

/// Every record of a transfer after "6LM", in order, the end record last.
std::vector<std::string> encode(std::uint8_t kind, std::uint8_t slot, const Picture &p, int delay = 0,
                                int *repeats = nullptr, int *coded = nullptr)
{
    std::vector<std::string> out;
    // The header records: param 1 carries kind and slot, param 2 carries width and frame height
    // big-endian, param 5 carries the frame count and delay, and param 3 opens the pixel data.
    out.push_back(record(0x02, 1, {kind, slot}));
    out.push_back(record(0x02, 2,
                         {static_cast<std::uint8_t>(p.width >> 8), static_cast<std::uint8_t>(p.width),
                          static_cast<std::uint8_t>(p.frameHeight >> 8), static_cast<std::uint8_t>(p.frameHeight)}));
    out.push_back(record(0x02, 5, {static_cast<std::uint8_t>(p.frames), static_cast<std::uint8_t>(delay >> 8),
                                   static_cast<std::uint8_t>(delay)}));
    out.push_back(record(0x02, 3));
    Bytes previous;
    int repeat = 0;
    int col = 0, row = 0;
    auto flush = [&] {
        if (repeat > 0) {
            out.push_back(record(0x03, static_cast<std::uint16_t>(repeat)));
            if (repeats)
                ++*repeats;
        }
        repeat = 0;
    };
    // Cuts the pixels into groups of up to 32. Groups run across row ends: with width 45, the
    // second group is the last 13 pixels of row 0 plus the first 19 of row 1.
    while (row < p.height()) {
        Bytes group;
        while (group.size() < 32 * 3 && row < p.height()) {
            const std::size_t at = (std::size_t(row) * p.width + col) * 3;
            group.insert(group.end(), p.rgb.begin() + static_cast<std::ptrdiff_t>(at),
                         p.rgb.begin() + static_cast<std::ptrdiff_t>(at + 3));
            if (++col == p.width) {
                col = 0;
                // When the finished row completes a frame, the group is closed early, even if it
                // is short.
                if (++row % p.frameHeight == 0)
                    break;  // a group never spans two frames
            }
        }
        // A group equal to the one before is only counted. The count is capped at 65535 because it
        // travels in the 16-bit param of a 0x03 record, which flush emits before the next
        // different group or at the end.
        if (group == previous && repeat < 65535) {
            ++repeat;
            continue;
        }
        flush();
        for (int k = 0; k < 3; ++k) {
            out.push_back(componentRecord(component(group, k), k));
            // Characters 3 to 6 are the param's four hex digits, after the colon and the count.
            if (coded && (std::stoi(out.back().substr(3, 4), nullptr, 16) & 0x10))
                ++*coded;
        }
        previous = group;
    }
    flush();
    out.push_back(record(0x01, 0));
    return out;
}

/// Sends the records as the PC does (each with CR LF) and checks every answer.
void sendAll(SimPeer &peer, const std::vector<std::string> &records)
{
    // Every record but the last must be answered ".1\r". The end record gets no answer at all.
    ASSERT_EQ(peer.send("6LM"), ".1\r");
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
        ASSERT_EQ(peer.send(records[i] + "\r\n"), ".1\r") << "record " << i << " " << records[i];
    EXPECT_EQ(peer.send(records.back() + "\r\n"), "");
}

TEST(SimHex, RecordsOfTheProtocol)
{
    // These expected lines pin buildRecord and the local encoder to the same bytes.
    EXPECT_EQ(buildRecord(0x02, 0x0001, {0x12, 0x03}), ":020001021203E6");
    EXPECT_EQ(buildRecord(0x02, 0x0001, {0x01, 0x02}), ":020001020102F8");
    EXPECT_EQ(buildRecord(0x02, 0x0002, {0x00, 0x64, 0x00, 0x32}), ":040002020064003262");
    EXPECT_EQ(buildRecord(0x02, 0x0005, {0x01, 0x00, 0x00}), ":03000502010000F5");
    EXPECT_EQ(buildRecord(0x02, 0x0003), ":00000302FB");
    EXPECT_EQ(buildRecord(0x03, 0x0003), ":00000303FA");
    EXPECT_EQ(buildRecord(0x01, 0x0000), ":00000001FF");
    EXPECT_EQ(record(0x00, 0x11, {0x04, 0x0A, 0x01, 0x14}), ":04001100040A0114C8");

    // Lower-case hex digits are accepted.
    const auto parsed = parseRecord(":04001100040a0114c8");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->type, 0x00);
    EXPECT_EQ(parsed->param, 0x11);
    EXPECT_EQ(parsed->data, (Bytes{0x04, 0x0A, 0x01, 0x14}));
    // In order: a wrong checksum, a line too short, a count larger than the data, a non-hex digit,
    // a missing colon, and a truncated checksum.
    for (const char *bad : {":04001100040A0114C9", ":0000000", ":05001100040A0114C8", ":04001100040G0114C8",
                            "04001100040A0114C8", ":04001100040A0114C"})
        EXPECT_FALSE(parseRecord(bad)) << bad;
}

TEST(SimTransfer, StillLogoIsStoredPixelForPixel)
{
    SimPeer peer;
    std::vector<std::pair<MemoryRef, StoredPicture>> received;
    peer.device.onPictureReceived = [&](MemoryRef ref, const StoredPicture &p) { received.emplace_back(ref, p); };
    const Picture pic = samplePicture(45, 12, 1);
    int repeats = 0, coded = 0;
    const auto records = encode(0x12, 3, pic, 0, &repeats, &coded);
    // These two checks make sure the sample really produces repeat and coded records, so the
    // transfer covers every record kind.
    EXPECT_GT(repeats, 0);  // the sample exercises every kind of record
    EXPECT_GT(coded, 0);
    EXPECT_TRUE(peer.session.rawMode() == false);
    ASSERT_NO_FATAL_FAILURE(sendAll(peer, records));

    const auto &stored = peer.device.memory({false, 3});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 45);
    EXPECT_EQ(stored->frameHeight, 12);
    EXPECT_TRUE(stored->keyed);
    EXPECT_EQ(stored->rgb, pic.rgb);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first.name(), "logo3");
    // Logo slot s takes bit s - 1 of LEMPTYL, and a set bit means empty. Storing logo 3 clears bit
    // value 4: 511 & ~4 = 507, the value later reported as lE507.
    EXPECT_EQ(peer.device.value(Reg::LEMPTYL), 511u & ~4u);
    // the new memory bits are reported once the peer is back in register mode
    EXPECT_EQ(peer.after(DeviceModel::kMemoryReportDelayMs), "lE507\r\nlF15\r\n");
    // back in register mode at the normal rate
    EXPECT_FALSE(peer.session.rawMode());
    EXPECT_EQ(peer.session.baudRate(), 9600);
    EXPECT_EQ(peer.send("?"), "DEV41\r\n");
}

TEST(SimTransfer, RawModeRunsAtTransferRateAndIgnoresCommands)
{
    SimPeer peer;
    EXPECT_EQ(peer.session.baudRate(), 9600);
    EXPECT_EQ(peer.send("6LM"), ".1\r");
    EXPECT_TRUE(peer.session.rawMode());
    EXPECT_EQ(peer.session.baudRate(), 115200);
    // In raw mode, register text is neither answered nor applied, so ICHNP keeps its value of 2.
    EXPECT_EQ(peer.send("?3cn"), "");
    EXPECT_EQ(peer.device.value(Reg::ICHNP), 2u);
    EXPECT_EQ(peer.device.value(Reg::LMODE), 0u);  // 6 is no layer mode
    // the abort record ends raw mode without an answer
    EXPECT_EQ(peer.send(":00000004FC\r\n?"), "DEV41\r\n");
    // a peer that vanishes in the middle of a transfer does not leave raw mode on for good
    peer.send("6LM");
    // Checks the idle limit at its exact edge: raw mode holds one millisecond short of kRawIdleMs
    // and ends on the next.
    peer.after(DeviceModel::kRawIdleMs - 1);
    EXPECT_TRUE(peer.session.rawMode());
    peer.after(1);
    EXPECT_FALSE(peer.session.rawMode());
}

TEST(SimTransfer, AnimatedLogoFramesAreStacked)
{
    SimPeer peer;
    // 4 frames of 3 rows: the stored rgb is 12 rows tall.
    const Picture pic = samplePicture(10, 3, 4);
    ASSERT_NO_FATAL_FAILURE(sendAll(peer, encode(0x03, 9, pic, 120)));
    const auto &stored = peer.device.memory({false, 9});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->frames, 4);
    EXPECT_EQ(stored->delayMs, 120);
    EXPECT_EQ(stored->rgb, pic.rgb);
    EXPECT_EQ(peer.device.value(Reg::LEMPTYL), 511u & ~256u);
    const std::string info = peer.send("9LI");
    EXPECT_NE(info.find("lx4\r\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Lx2\r\n"), std::string::npos) << info;
}

TEST(SimTransfer, BadRecordsAreRefusedAndCanBeSentAgain)
{
    SimPeer peer;
    const Picture pic = samplePicture(8, 2, 1);
    const auto records = encode(0x01, 2, pic);
    peer.send("6LM");
    std::string corrupt = records[0];
    // Flipping the last checksum digit between '0' and '1' always changes it, so the checksum is
    // sure to fail.
    corrupt.back() = corrupt.back() == '0' ? '1' : '0';
    EXPECT_EQ(peer.send(corrupt + "\r\n"), ".0\r");
    EXPECT_EQ(peer.send(":0000\r\n"), ".0\r");
    EXPECT_EQ(peer.send(record(0x02, 3) + "\r\n"), ".0\r");  // begin before any header
    // records may arrive in pieces
    EXPECT_EQ(peer.send(records[0].substr(0, 5)), "");
    EXPECT_EQ(peer.send(records[0].substr(5) + "\r"), ".1\r");
    EXPECT_EQ(peer.send("\n"), "");
    for (std::size_t i = 1; i + 1 < records.size(); ++i)
        ASSERT_EQ(peer.send(records[i] + "\r\n"), ".1\r") << i;
    // one group too many: refused, the picture stays as it was
    EXPECT_EQ(peer.send(record(0x03, 1) + "\r\n"), ".0\r");
    peer.send(records.back() + "\r\n");
    ASSERT_TRUE(peer.device.memory({true, 2}));
    EXPECT_EQ(peer.device.memory({true, 2})->rgb, pic.rgb);
    EXPECT_EQ(peer.device.value(Reg::LEMPTYF), 15u & ~2u);
}

TEST(SimTransfer, HeadersForMemoriesTheDeviceLacksAreRefused)
{
    struct Header {
        const char *model;
        std::uint8_t kind, slot;
    };
    // Each entry pairs a model with a kind and slot its header must be refused for.
    const Header refused[] = {{"VRK610", 0x01, 5}, {"VRK610", 0x11, 1},  // no frame 5; frames are never keyed
                              {"VRK610", 0x02, 9}, {"VRK610", 0x03, 3},  // logo 9 is the animated one
                              {"VRK610", 0x05, 1}, {"TRA310", 0x01, 1},  // unknown kind; a model without frames
                              {"VRM610", 0x02, 1}, {"VRM610", 0x03, 9}};
    for (const Header &h : refused) {
        SimPeer peer(h.model);
        peer.send("6LM");
        EXPECT_EQ(peer.send(record(0x02, 1, {h.kind, h.slot}) + "\r\n"), ".0\r")
            << h.model << " " << int(h.kind) << "/" << int(h.slot);
    }
}

TEST(SimTransfer, IncompleteOrAbortedPictureIsNotStored)
{
    SimPeer peer;
    const auto records = encode(0x02, 1, samplePicture(40, 4, 1));
    peer.send("6LM");
    // Records 0 to 5 are the four headers and the first two component records, so the end record
    // arrives with the picture unfinished.
    for (std::size_t i = 0; i < 6; ++i)
        ASSERT_EQ(peer.send(records[i] + "\r\n"), ".1\r");
    peer.send(record(0x01, 0) + "\r\n");
    EXPECT_FALSE(peer.device.memory({false, 1}));
    EXPECT_FALSE(peer.session.rawMode());

    peer.send("6LM");
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
        ASSERT_EQ(peer.send(records[i] + "\r\n"), ".1\r");
    // The abort after every group has been sent still stores nothing, and the logo bits stay all
    // empty (511).
    EXPECT_EQ(peer.send(":00000004FC\r\n"), "");
    EXPECT_FALSE(peer.device.memory({false, 1}));
    EXPECT_EQ(peer.device.value(Reg::LEMPTYL), 511u);
}

/// Plays the retrieving side: header, request, then ".1" to every record.
Picture retrieve(SimPeer &peer, std::uint8_t kind, std::uint8_t slot, std::string *firstAnswer = nullptr)
{
    Picture p;
    EXPECT_EQ(peer.send("6LM"), ".1\r");
    // Header param 4 asks the device to send the picture back, and the device's first record is
    // the answer to it.
    EXPECT_EQ(peer.send(record(0x02, 1, {kind, slot}) + "\r\n"), ".1\r");
    std::string answer = peer.send(record(0x02, 4) + "\r\n");
    if (firstAnswer)
        *firstAnswer = answer;
    std::array<Bytes, 3> comps;
    // Each device record ends in '\r', which is stripped before parsing. The guard keeps a device
    // that never sends an end record from looping forever.
    for (int guard = 0; guard < 100000 && !answer.empty(); ++guard) {
        EXPECT_EQ(answer.back(), '\r');
        const auto rec = parseRecord(answer.substr(0, answer.size() - 1));
        if (!rec) {
            ADD_FAILURE() << answer;
            break;
        }
        if (rec->type == 0x01)
            break;
        if (rec->type == 0x02 && rec->param == 2) {
            p.width = rec->data[0] << 8 | rec->data[1];
            p.frameHeight = rec->data[2] << 8 | rec->data[3];
            // A zero width means an empty memory. The reply ".0" ends the retrieval.
            if (p.width == 0) {
                answer = peer.send(".0\r\r\n");
                break;
            }
        } else if (rec->type == 0x02 && rec->param == 5) {
            p.frames = rec->data[0];
        } else if (rec->type == 0x00) {
            // Each component is stored by its number. When the third arrives, the three are
            // interleaved back into pixels.
            comps[(rec->param & 0x0F) - 1] = rec->data;
            if (rec->param & 0x20)
                for (std::size_t i = 0; i < comps[0].size(); ++i)
                    for (int k = 0; k < 3; ++k)
                        p.rgb.push_back(comps[k][i]);
        }
        answer = peer.send(".1\r\r\n");
    }
    return p;
}

TEST(SimTransfer, StoredPictureIsSentBackOnRequest)
{
    SimPeer peer;
    // With width 33, 32-pixel groups do not line up with row ends, so groups straddle rows when
    // sent and when sent back.
    const Picture pic = samplePicture(33, 5, 1);  // groups do not divide the rows
    ASSERT_NO_FATAL_FAILURE(sendAll(peer, encode(0x02, 4, pic)));
    const Picture back = retrieve(peer, 0x02, 4);
    EXPECT_EQ(back.width, 33);
    EXPECT_EQ(back.frameHeight, 5);
    EXPECT_EQ(back.rgb, pic.rgb);
    EXPECT_FALSE(peer.session.rawMode());
    EXPECT_EQ(peer.send("?"), "DEV41\r\n");

    const Picture animated = samplePicture(10, 3, 3);
    ASSERT_NO_FATAL_FAILURE(sendAll(peer, encode(0x03, 9, animated, 80)));
    const Picture animatedBack = retrieve(peer, 0x03, 10);
    EXPECT_EQ(animatedBack.frames, 3);
    EXPECT_EQ(animatedBack.frameHeight, 3);
    EXPECT_EQ(animatedBack.rgb, animated.rgb);
}

TEST(SimTransfer, EmptyMemoryAnswersSizeZero)
{
    SimPeer peer;
    std::string first;
    const Picture back = retrieve(peer, 0x01, 3, &first);
    // The size record with width and height 0: its bytes 04 00 02 02 sum to 8, so the checksum is
    // 0xF8.
    EXPECT_EQ(first, ":0400020200000000F8\r") << "size 0 x 0";
    EXPECT_EQ(back.width, 0);
    EXPECT_FALSE(peer.session.rawMode());
    EXPECT_EQ(peer.send("?"), "DEV41\r\n");
}

TEST(SimTransfer, RefusalDuringRetrievalEndsIt)
{
    SimPeer peer;
    peer.device.storePicture({false, 2}, StoredPicture{4, 4, 1, 0, false, Bytes(48, 7)});
    peer.send("6LM");
    peer.send(record(0x02, 1, {0x02, 2}) + "\r\n");
    // The first nine characters give count, param and type: first the size record (param 2), then
    // the frames record (param 5).
    EXPECT_EQ(peer.send(record(0x02, 4) + "\r\n").substr(0, 9), ":04000202");
    EXPECT_EQ(peer.send(".1\r\r\n").substr(0, 9), ":03000502");
    // Refusing a record ends the retrieval without an answer and leaves raw mode.
    EXPECT_EQ(peer.send(".0\r\r\n"), "");
    EXPECT_FALSE(peer.session.rawMode());
}

}  // namespace
