// The driver's receive path: text from the link is cut into whole lines (or,
// in raw mode, handed on as it is), each line the matcher knows is stored into
// the register copy, and its notification is raised. A DEV report also moves
// the link supervision on.
#include "device/driver/vrk_610_d.h"

#include "device/driver/driver_registers.h"
#include "device/registers/response_matcher.h"

namespace varnel {

namespace {

using namespace driver_registers;

// Each line the device sends ends in CR LF; text after the last CR LF waits in the buffer for the
// next arrival.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

// Example in variable mode: the buffer holds "3C" and "N\r\n12" arrives. The buffer becomes
// "3CN\r\n12", `complete` takes "3CN\r\n", and "12" stays for later. In raw mode nothing is cut;
// the whole buffer waits for TakeRawString.
void TVRK_610_d::ReceiveText(std::string_view text)
{
    std::string complete;  // the whole lines of this arrival, CR LF included
    bool raw = false;
    {
        std::lock_guard lock(m_recMutex);
        m_recBuffer.append(text);
        // The mode is read under the same lock TakeRawString uses, so a mode switch from the
        // transfer worker cannot fall between appending and cutting.
        raw = m_conMode.load() == tConnectionMode::MODE_RAW;
        if (!raw) {
            const std::size_t lastEnd = m_recBuffer.rfind(kLineEnd);
            if (lastEnd != std::string::npos) {
                complete.assign(m_recBuffer, 0, lastEnd + kLineEnd.size());
                m_recBuffer.erase(0, lastEnd + kLineEnd.size());
            }
            // A run without a line end is cut from the front to its last characters.
            if (m_recBuffer.size() > std::size_t(kRecBufferKeep))
                m_recBuffer.erase(0, m_recBuffer.size() - kRecBufferKeep);
        }
    }
    // Handlers run after the lock is released, so they may call RecBuffer or TakeRawString without
    // blocking on m_recMutex.
    if (raw)
        fire(Event::OnRecString);  // its handler takes the text with TakeRawString
    else
        ParseReceived(complete);
}

// `lines` always ends in CR LF, because ReceiveText cuts it at the last line end, so every search
// here finds one.
void TVRK_610_d::ParseReceived(std::string_view lines)
{
    // In LS_IDLE and LS_FOUND the pending tick is left alone, so a found device still moves on at
    // the 1 ms restart set by deviceAnswered.
    const auto state = m_linkState.load();
    if (state == LS_PROBE || state == LS_QUERY || state == LS_SETTLE || state == LS_POLL || state == LS_WAIT)
        RestartTimer(kPeriodMs);  // received text postpones the next probe or poll

    while (!lines.empty()) {
        const std::size_t end = lines.find(kLineEnd);
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end + kLineEnd.size());
        // A line the matcher does not know is dropped with no notification; receivedString keeps
        // the last known line.
        if (const auto match = matchLine(line)) {
            m_receivedString.assign(line);
            fire(Event::OnRecString);
            // OnRecString handlers see the new line but still the old register value.
            StoreVar(match->index, match->value);
        }
    }
}

std::string TVRK_610_d::RecBuffer() const
{
    std::lock_guard lock(m_recMutex);
    return m_recBuffer;
}

std::string TVRK_610_d::TakeRawString()
{
    // In variable mode the buffer holds a partial line, so nothing is taken.
    std::lock_guard lock(m_recMutex);
    if (m_conMode.load() != tConnectionMode::MODE_RAW)
        return {};
    std::string taken;
    taken.swap(m_recBuffer);
    return taken;
}

// --- storing -------------------------------------------------------------------

void TVRK_610_d::StoreVar(std::uint16_t index, std::uint32_t value)
{
    // A value outside min..max is neither stored nor notified, but LastVarIndex and afterStore
    // still run, so a mini configuration load moves on past a rejected answer.
    if (value >= m_min[index] && value <= m_max[index]) {
        storeValue(index, value);
        const RegisterInfo &info = registerInfo(index);
        // Which addresses an octet or port report changes depends on PADIP, so every address event
        // fires.
        switch (info.storage) {
        case Storage::Octet:
            fire(Event::OnLOCAL_IPchange);
            fire(Event::OnREMOTE_IPchange);
            fire(Event::OnGATEWAY_IPchange);
            break;
        case Storage::Port:
            fire(Event::OnLOCAL_PORTchange);
            fire(Event::OnREMOTE_PORTchange);
            break;
        default:
            fire(index);
            // m_lastVarIndex still holds the previous report here, so ONRS232busy fires on two DEV
            // reports in a row.
            if (index == kDEV && (m_lastVarIndex == kDEV || m_rs232busy))
                fire(Event::ONRS232busy);
        }
    }
    m_lastVarIndex = index;
    afterStore(index);
}

void TVRK_610_d::storeValue(std::uint16_t index, std::uint32_t value)
{
    const RegisterInfo &info = registerInfo(index);
    // The range check above saw the full value; only the stored copy is cut, for example 0x101
    // becomes 1.
    if (info.type == VarType::Boolean)
        value &= 0xFFu;
    switch (info.storage) {
    case Storage::Plain:
        if (index == kDEV)
            deviceAnswered(value);
        m_values[index] = value;
        m_reported[index] = 1;
        break;
    case Storage::PerChannel: {
        // PCHAN 0 sets and marks every channel. PCHAN 3 sets element 2 and bit 2. A PCHAN above
        // the channel count drops the value unmarked.
        const std::uint32_t channel = m_values[kPCHAN];
        if (channel == 0) {
            m_channelValues[index].fill(value);
            m_reported[index] = std::uint16_t((1u << kChannelCount) - 1);
        } else if (channel <= std::uint32_t(kChannelCount)) {
            m_channelValues[index][channel - 1] = value;
            m_reported[index] |= std::uint16_t(1u << (channel - 1));
        }
        break;
    }
    case Storage::Octet:
        storeOctet(index - kFirstOctet, value);
        m_reported[index] = 1;
        break;
    case Storage::Port:
        storePort(value);
        m_reported[index] = 1;
        break;
    case Storage::Mask:
        m_values[index] = value;
        storeMask(value);
        m_reported[index] = 1;
        break;
    }
}

bool TVRK_610_d::ReportedChannel(std::uint16_t index, int channel) const
{
    // A channel outside 1..kChannelCount is never reported.
    return channel >= 1 && channel <= kChannelCount && (m_reported[index] & (1u << (channel - 1))) != 0;
}

void TVRK_610_d::storeOctet(int octet, std::uint32_t value)
{
    // PADIP 0 writes the octet into all three addresses, 1..3 into one of them, and any other
    // value into none; all three texts are rebuilt either way.
    const std::uint32_t selection = m_values[kPADIP];
    for (std::uint32_t address = 1; address <= 3; ++address)
        if (selection == 0 || selection == address)
            m_octets[address - 1][std::size_t(octet)] = value;
    for (std::size_t a = 0; a < 3; ++a)
        m_addressText[a] = decimal(m_octets[a][0]) + '.' + decimal(m_octets[a][1]) + '.' +
                           decimal(m_octets[a][2]) + '.' + decimal(m_octets[a][3]);
}

void TVRK_610_d::storePort(std::uint32_t value)
{
    // PADIP 3 (the gateway) has no port, so neither port changes then.
    const std::uint32_t selection = m_values[kPADIP];
    if (selection == 0 || selection == 1)
        m_localPort = std::int32_t(value);
    if (selection == 0 || selection == 2)
        m_remotePort = std::int32_t(value);
}

void TVRK_610_d::storeMask(std::uint32_t hostBits)
{
    // 2^32 - 2^h; h of 32 or more (possible before the ranges are loaded) leaves no bit set.
    const std::uint64_t mask = hostBits >= 32 ? 0 : (std::uint64_t(1) << 32) - (std::uint64_t(1) << hostBits);
    m_netmask = decimal((mask >> 24) & 0xFF) + '.' + decimal((mask >> 16) & 0xFF) + '.' +
                decimal((mask >> 8) & 0xFF) + '.' + decimal(mask & 0xFF);
}

// An unknown code counts only with ForceConn. Only probing and waiting states move on; any other
// state is left as it is.
void TVRK_610_d::deviceAnswered(std::uint32_t dev)
{
    if (!isKnownDeviceCode(dev) && !m_forceConn)
        return;
    if (m_linkState == LS_PROBE) {
        m_linkState = LS_FOUND;
        RestartTimer(1);
    } else if (m_linkState == LS_WAIT) {
        m_linkState = LS_POLL;
    }
}

}  // namespace varnel
