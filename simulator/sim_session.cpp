// SimSession: how the device reads one link. Register mode takes commands of the
// form [decimal value] code, with no separator between commands; raw mode
// (entered by "6LM") takes Intel HEX records of a picture transfer.
#include "device_model.h"
#include "hex_record.h"

#include "device/registers/value_syntax.h"

#include <algorithm>
#include <cctype>

namespace varnel::sim {

namespace {

// Caps a trailing run of digits still waiting for its code: of 50 such digits only the last 40 are
// kept, so a peer sending endless digits cannot grow the buffer.
constexpr std::size_t kMaxDigits = 40;      ///< a longer run of digits is noise
// A ':' that has no '\r' within this many characters is thrown away with a NAK instead of being
// waited on.
constexpr std::size_t kMaxRecordText = 600;  ///< a record holds at most 255 bytes
// Bounds the width, the frame height, and also frame height times frame count.
constexpr int kMaxSide = 4096;               ///< largest picture side a memory takes

// Built once from VarTable, this marks every character that begins a two-character code, so the
// parser knows when a lone last character must wait for its partner.
bool startsTwoCharCode(char c)
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (const tVarRecord &r : VarTable)
            if (r.CmdCode.size() == 2)
                t[static_cast<unsigned char>(r.CmdCode[0])] = true;
        return t;
    }();
    return table[static_cast<unsigned char>(c)];
}

// Every other fault stays at its default, so the short constructor only gets random NAKs.
FaultConfig withNakShare(double share)
{
    FaultConfig faults;
    faults.nakShare = share;
    return faults;
}

}  // namespace

SimSession::SimSession(DeviceModel &device, Sink sink, double nakShare, std::uint32_t seed)
    : SimSession(device, std::move(sink), withNakShare(nakShare), seed)
{
}

// A seed of 0 becomes 1 because xorshift stays at zero forever from a zero state. Attaching here
// pairs with the detach in the destructor.
SimSession::SimSession(DeviceModel &device, Sink sink, const FaultConfig &faults, std::uint32_t seed)
    : m_device(device), m_sink(std::move(sink)), m_faults(faults), m_rngState(seed ? seed : 1)
{
    m_device.attach(this);
}

// A targeted fault that fires at most once per session: only the first write to the configured
// register index returns true, and every later call returns false.
bool SimSession::takeUnansweredWrite(std::uint16_t index)
{
    if (m_unansweredWriteDone || m_faults.unansweredFirstWrite != index)
        return false;
    m_unansweredWriteDone = true;
    return true;
}

SimSession::~SimSession() { m_device.detach(this); }

// Drops half-read input and any transfer under way, so a new peer starts in register mode.
void SimSession::reset()
{
    m_buffer.clear();
    m_stopReading = false;
    if (m_raw)
        leaveRaw();
    m_hasPeer = false;
}

// One call may cross modes several times. For "6LM" followed by records in the same arrival,
// parseCommands enters raw mode and returns, and the loop hands the rest to parseRaw. An abort
// record hands any remainder back to parseCommands.
void SimSession::receive(std::string_view text)
{
    m_hasPeer = true;
    m_buffer.append(text);
    // Any arrival in raw mode, even noise, pushes back the idle timeout checked in tick.
    if (m_raw)
        m_lastRawInput = m_device.now();
    // The flag lets stopReading take effect only while a parser is running.
    m_receiving = true;
    // Either parser stops when the mode changes, so the rest goes to the other.
    bool wasRaw;
    do {
        wasRaw = m_raw;
        if (m_raw)
            parseRaw();
        else
            parseCommands();
    } while (wasRaw != m_raw && !m_buffer.empty() && !m_stopReading);
    m_receiving = false;
    // Once stopped, the rest of this arrival is discarded rather than kept for the next one.
    if (m_stopReading) {
        m_buffer.clear();
        m_stopReading = false;
    }
}

void SimSession::stopReading()
{
    if (m_receiving)
        m_stopReading = true;
}

// A transfer with no input for kRawIdleMs is dropped and register mode resumes.
void SimSession::tick(std::int64_t nowMs)
{
    if (m_raw && nowMs - m_lastRawInput >= DeviceModel::kRawIdleMs)
        leaveRaw();  // the peer went away in the middle of a transfer
}

// --- register mode -----------------------------------------------------------------

void SimSession::parseCommands()
{
    std::size_t p = 0;
    const std::size_t n = m_buffer.size();
    while (p < n && !m_raw && !m_stopReading) {
        const std::size_t start = p;
        while (p < n && std::isdigit(static_cast<unsigned char>(m_buffer[p])))
            ++p;
        // With "12" pending, erase(0, start) keeps "12" for the next arrival. A pending run of 50
        // digits keeps only its last 40.
        if (p == n) {  // a value waiting for its code
            m_buffer.erase(0, n - start > kMaxDigits ? n - kMaxDigits : start);
            return;
        }
        const std::string_view digits(m_buffer.data() + start, p - start);
        // The one-character lookup is tried first, so a two-character code is considered only when
        // its first character is not itself a code.
        std::optional<std::uint16_t> index = registerByCommand(std::string_view(m_buffer.data() + p, 1));
        std::size_t codeLength = 1;
        if (!index && startsTwoCharCode(m_buffer[p])) {
            // Keeps the digits together with the first character, so the value still belongs to
            // the code when it completes.
            if (p + 1 == n) {  // wait for the second character
                m_buffer.erase(0, start);
                return;
            }
            index = registerByCommand(std::string_view(m_buffer.data() + p, 2));
            codeLength = 2;
        }
        // The digits before the unknown character are dropped along with it, because the next
        // command starts after it.
        if (!index) {  // not a command: skip one character
            p += 1;
            continue;
        }
        p += codeLength;
        // A code with no value is a query.
        if (digits.empty()) {
            m_device.command(*this, std::nullopt, *index);
            continue;
        }
        const std::optional<std::uint32_t> value = parseRegisterValue(digits);
        // The refusal is the register's current report. AMX and XCR get no answer, and neither
        // does the one write consumed by the unanswered-write fault.
        if (!value) {  // does not fit a register: refused like any value out of range
            if (!takeUnansweredWrite(*index) && *index != idx(Reg::AMX) && *index != idx(Reg::XCR))
                answer(m_device.report(*index));
            continue;
        }
        // Raw mode starts right after the code, so the buffer is cut here and the rest is parsed
        // as records. The ack is withheld when the unanswered-write fault targets LMODE.
        if (*index == idx(Reg::LMODE) && *value == 6) {
            m_buffer.erase(0, p);
            enterRaw(!takeUnansweredWrite(*index));
            return;
        }
        m_device.command(*this, value, *index);
    }
    // Unconsumed text was already kept by the early returns, so only what was parsed is removed
    // here.
    m_buffer.erase(0, p);
}

// --- raw mode: picture transfer ---------------------------------------------------------

void SimSession::enterRaw(bool answer)
{
    // Record numbering restarts, so the targeted record faults count from the first record of each
    // transfer.
    m_raw = true;
    m_lastRawInput = m_device.now();
    m_step = Step::Header;
    m_recordNumber = 0;
    m_lastRecord.reset();
    if (answer)
        ack();
}

void SimSession::leaveRaw()
{
    m_raw = false;
    m_step = Step::Header;
    m_haveComponent = {};
    m_previousGroup.clear();
    m_picture = StoredPicture{};
}

// A share of 0.25 gives a threshold of 250000, so a NAK is sent when the state modulo one million
// falls below it, for about one record in four.
bool SimSession::nakByFault()
{
    if (m_faults.nakShare <= 0)
        return false;
    // xorshift32: small, seeded, repeatable
    m_rngState ^= m_rngState << 13;
    m_rngState ^= m_rngState >> 17;
    m_rngState ^= m_rngState << 5;
    return (m_rngState % 1000000u) < static_cast<std::uint32_t>(m_faults.nakShare * 1000000.0);
}

// Reads records ending in '\r', and the peer's replies ".0\r" or ".1\r". Anything else between
// them is skipped one character at a time.
void SimSession::parseRaw()
{
    while (!m_buffer.empty() && m_raw && !m_stopReading) {
        const char c = m_buffer[0];
        if (c == ':') {
            const std::size_t cr = m_buffer.find('\r');
            if (cr == std::string::npos) {
                if (m_buffer.size() > kMaxRecordText) {
                    m_buffer.clear();
                    nak();
                }
                return;
            }
            const std::string record = m_buffer.substr(0, cr);
            m_buffer.erase(0, cr + 1);
            handleRecord(record);
        } else if (c == '.') {
            if (m_buffer.size() < 3)
                return;
            // A '.' that does not start a valid reply loses only itself, so a record directly
            // after it is still read.
            if ((m_buffer[1] == '0' || m_buffer[1] == '1') && m_buffer[2] == '\r') {
                const bool positive = m_buffer[1] == '1';
                m_buffer.erase(0, 3);
                handleReply(positive);
            } else {
                m_buffer.erase(0, 1);
            }
        } else {
            m_buffer.erase(0, 1);  // line ends and noise between records
        }
    }
}

void SimSession::handleRecord(std::string_view text)
{
    const std::optional<HexRecord> rec = parseRecord(text);
    if (!rec) {
        nak();
        return;
    }
    // Records are numbered as the peer sends them: a retry repeats the record
    // before it and keeps its number (a garbled record gets none).
    const bool retry = m_lastRecord && m_lastRecord->type == rec->type && m_lastRecord->param == rec->param &&
                       m_lastRecord->data == rec->data;
    // After records 1 and 2, a resent copy of record 2 keeps the number 2. Because of this, a
    // record silenced or refused by a fault stays silenced or refused on every retry.
    if (!retry) {
        ++m_recordNumber;
        m_lastRecord = rec;
    }
    if (m_faults.unansweredRecord > 0 && m_recordNumber == m_faults.unansweredRecord)
        return;  // targeted fault: silence, as if the record never arrived
    if (m_faults.refuseRecord > 0 && m_recordNumber == m_faults.refuseRecord) {
        nak();  // targeted fault: this record is never taken, whatever it holds
        return;
    }
    const auto &d = rec->data;
    // Abort and end are handled before the random NAK, so a fault never blocks them.
    if (rec->type == 0x04) {  // abort: no answer, nothing kept
        leaveRaw();
        return;
    }
    if (rec->type == 0x01) {  // end: no answer; a complete picture goes to its memory
        // A picture counts only when every pixel slot was filled. A short or empty transfer ends
        // quietly with nothing stored.
        if (m_step == Step::Data && m_cursor * 3 == m_picture.rgb.size() && !m_picture.rgb.empty()) {
            m_picture.keyed = m_keyed;
            const MemoryRef target = m_target;
            StoredPicture picture = std::move(m_picture);
            // The picture and target are taken out first because leaveRaw resets them. The
            // callback sees the picture before storePicture takes ownership of it.
            leaveRaw();
            if (m_device.onPictureReceived)
                m_device.onPictureReceived(target, picture);
            m_device.storePicture(target, std::move(picture));
        } else {
            leaveRaw();
        }
        return;
    }
    // During retrieval the peer may only send replies, so any record is refused, except abort and
    // end, which were handled above.
    if (m_step == Step::RetrSize || m_step == Step::RetrFrames || m_step == Step::RetrData) {
        nak();  // the device is sending; the peer only replies
        return;
    }
    if (nakByFault()) {
        nak();
        return;
    }
    // Reads two bytes as a big-endian value.
    auto word = [&](std::size_t i) { return static_cast<int>(d[i] << 8 | d[i + 1]); };
    if (rec->type == 0x02) {
        switch (rec->param) {
        case 0x0001: {  // header: kind and slot
            if (d.size() != 2) {
                nak();
                return;
            }
            // The low nibble gives the kind and bit 0x10 marks the picture as keyed. Any bit above
            // 0x1F makes the header refused. Kind 1 is a frame memory and cannot be keyed, kind 2
            // is a logo in slots up to 8, and kind 3 is the animated memory, named by slot 9 or
            // 10.
            const int kind = d[0] & 0x0F;
            const bool keyed = d[0] & 0x10;
            const int slot = d[1];
            MemoryRef target;
            if (kind == 1 && !keyed)
                target = {true, slot};
            else if (kind == 2 && slot <= 8)
                target = {false, slot};
            else if (kind == 3 && (slot == 9 || slot == 10))
                target = {false, 9};
            else {
                nak();
                return;
            }
            if (!m_device.memoryExists(target) || (d[0] & ~0x1F) != 0) {
                nak();
                return;
            }
            m_target = target;
            m_keyed = keyed;
            m_picture = StoredPicture{};
            m_step = Step::Size;
            ack();
            return;
        }
        case 0x0002: {  // size: width, frame height
            // Any step after the header allows the size to be sent, or sent again.
            if (m_step == Step::Header || d.size() != 4 || word(0) < 1 || word(2) < 1 || word(0) > kMaxSide ||
                word(2) > kMaxSide) {
                nak();
                return;
            }
            m_picture.width = word(0);
            m_picture.frameHeight = word(2);
            m_picture.frames = 1;
            m_step = Step::Frames;
            ack();
            return;
        }
        case 0x0005: {  // frames: count, delay
            // Only the animated memory takes more than one frame. With a frame height of 1024,
            // four frames pass the limit and five are refused.
            const bool animated = !m_target.frame && m_target.slot == 9;
            if ((m_step != Step::Frames && m_step != Step::Begin) || d.size() != 3 || d[0] < 1 ||
                (!animated && d[0] != 1) || m_picture.frameHeight * d[0] > kMaxSide) {
                nak();
                return;
            }
            m_picture.frames = d[0];
            m_picture.delayMs = word(1);
            m_step = Step::Begin;
            ack();
            return;
        }
        case 0x0003:  // begin of pixel data
            if ((m_step != Step::Frames && m_step != Step::Begin && m_step != Step::Data) || !d.empty()) {
                nak();
                return;
            }
            // Sending begin again while in Data restarts the pixels from zero.
            m_picture.rgb.assign(std::size_t(m_picture.width) * m_picture.height() * 3, 0);
            m_cursor = 0;
            m_haveComponent = {};
            m_previousGroup.clear();
            m_step = Step::Data;
            ack();
            return;
        // An empty memory reports a 0×0 size, and the positive reply that follows then ends
        // retrieval in handleReply.
        case 0x0004: {  // the peer asks for the stored picture
            if (m_step == Step::Header) {
                nak();
                return;
            }
            const auto &pic = m_device.memory(m_target);
            const int w = pic ? pic->width : 0;
            const int h = pic ? pic->frameHeight : 0;
            m_picture = pic ? *pic : StoredPicture{};
            m_step = Step::RetrSize;
            answer(buildRecord(0x02, 0x0002,
                             {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
                              static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h)}) +
                     "\r",
                 false);
            return;
        }
        default:
            nak();
            return;
        }
    }
    if (rec->type == 0x00 && m_step == Step::Data) {  // one component of a pixel group
        // The low nibble 1..3 picks red, green or blue. Bit 0x10 marks run-length pairs, and bit
        // 0x20 closes the group.
        const int component = (rec->param & 0x0F) - 1;
        if (component < 0 || component > 2 || d.empty()) {
            nak();
            return;
        }
        std::vector<std::uint8_t> bytes;
        // The pairs {3,0xFF, 2,0x00} expand to FF FF FF 00 00. A run of zero, or more than 32
        // bytes in total, is refused.
        if (rec->param & 0x10) {  // (run length, value) pairs
            if (d.size() % 2 != 0) {
                nak();
                return;
            }
            for (std::size_t i = 0; i < d.size(); i += 2) {
                if (d[i] == 0 || bytes.size() + d[i] > 32) {
                    nak();
                    return;
                }
                bytes.insert(bytes.end(), d[i], d[i + 1]);
            }
        } else {
            bytes = d;
        }
        if (bytes.size() > 32) {
            nak();
            return;
        }
        // A closing component is checked together with the held ones before any state changes, so
        // a refused close leaves the earlier components held. All three must have the same size
        // and fit in the picture.
        if (rec->param & 0x20) {  // closes the group: place it
            auto group = m_component;
            group[component] = bytes;
            std::array<bool, 3> have = m_haveComponent;
            have[component] = true;
            const std::size_t size = group[0].size();
            if (!have[0] || !have[1] || !have[2] || group[1].size() != size || group[2].size() != size ||
                (m_cursor + size) * 3 > m_picture.rgb.size()) {
                nak();
                return;
            }
            // The group is kept so that a repeat record can copy it.
            m_previousGroup.resize(size * 3);
            for (std::size_t i = 0; i < size; ++i)
                for (int k = 0; k < 3; ++k) {
                    m_previousGroup[i * 3 + k] = group[k][i];
                    m_picture.rgb[(m_cursor + i) * 3 + k] = group[k][i];
                }
            m_cursor += size;
            m_haveComponent = {};
        } else {
            // Sending the same component again before the close replaces it.
            m_component[component] = std::move(bytes);
            m_haveComponent[component] = true;
        }
        ack();
        return;
    }
    // With a previous group of 32 pixels (96 bytes), param 4 fills 128 pixels. A repeat sent
    // before any group has been placed is refused.
    if (rec->type == 0x03 && m_step == Step::Data && !m_previousGroup.empty() && d.empty()) {
        const std::size_t total = m_previousGroup.size() * rec->param;
        if (m_cursor * 3 + total > m_picture.rgb.size()) {
            nak();
            return;
        }
        for (unsigned r = 0; r < rec->param; ++r) {
            std::copy(m_previousGroup.begin(), m_previousGroup.end(), m_picture.rgb.begin() + m_cursor * 3);
            m_cursor += m_previousGroup.size() / 3;
        }
        ack();
        return;
    }
    nak();
}

void SimSession::handleReply(bool positive)
{
    switch (m_step) {
    case Step::RetrSize:
        // A negative reply, or nothing to send, ends retrieval without an end record.
        if (!positive || m_picture.rgb.empty()) {
            leaveRaw();
            return;
        }
        m_step = Step::RetrFrames;
        answer(buildRecord(0x02, 0x0005,
                         {static_cast<std::uint8_t>(m_picture.frames), static_cast<std::uint8_t>(m_picture.delayMs >> 8),
                          static_cast<std::uint8_t>(m_picture.delayMs)}) +
                 "\r",
             false);
        return;
    case Step::RetrFrames:
        if (!positive) {
            leaveRaw();
            return;
        }
        m_step = Step::RetrData;
        m_cursor = 0;
        m_retrComponent = 0;
        sendRetrievalGroup();
        return;
    case Step::RetrData:
        if (!positive) {
            leaveRaw();
            return;
        }
        sendRetrievalGroup();
        return;
    default:
        return;  // replies only matter while the device sends
    }
}

// Each positive reply sends one component. For 70 pixels the groups are 32, 32 and 6, so nine
// records go out, and the tenth reply gets the end record.
void SimSession::sendRetrievalGroup()
{
    const std::size_t total = m_picture.rgb.size() / 3;
    if (m_cursor >= total) {
        answer(buildRecord(0x01, 0x0000) + "\r", false);
        leaveRaw();
        return;
    }
    const std::size_t n = std::min<std::size_t>(32, total - m_cursor);
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = m_picture.rgb[(m_cursor + i) * 3 + static_cast<std::size_t>(m_retrComponent)];
    // Components are numbered 1..3, and blue carries 0x20 to close the group, in the same format
    // the receiving side reads.
    const auto param = static_cast<std::uint16_t>((m_retrComponent + 1) | (m_retrComponent == 2 ? 0x20 : 0));
    answer(buildRecord(0x00, param, data) + "\r", false);
    if (++m_retrComponent == 3) {
        m_retrComponent = 0;
        m_cursor += n;
    }
}

}  // namespace varnel::sim
