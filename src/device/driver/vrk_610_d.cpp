// The driver's register copy and what goes out: notifications, transports,
// reading the copy, sending values, codes and text, the ranges, and the
// address, port and mask writes, and the link supervision. The receive path is
// in vrk_610_d_receive.cpp, the link properties and what the transports report
// in vrk_610_d_links.cpp, the mini configuration in vrk_610_d_mini_config.cpp.
#include "device/driver/vrk_610_d.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "device/driver/driver_registers.h"
#include "device/registers/value_syntax.h"

namespace varnel {

namespace {

using namespace driver_registers;

constexpr std::uint16_t kPortRegister = idx(Reg::IPPORT);
constexpr std::uint16_t kMaskRegister = idx(Reg::NETMASK);

}  // namespace

bool isKnownDeviceCode(std::uint32_t dev)
{
    return (dev >= 41 && dev <= 50) || dev == 66 || dev == 70 || dev == 88 || dev == 89;
}

// The timer stays off until setConType chooses a connection type. The ranges start open,
// 0..UINT32_MAX for every register.
TVRK_610_d::TVRK_610_d(std::unique_ptr<SupervisionTimer> timer) : m_timer(std::move(timer))
{
    m_timer->setEnabled(false);
    SetRanges(nullptr, true);
}

TVRK_610_d::~TVRK_610_d()
{
    // All transports are closed while still attached, so any report a close raises still reaches
    // the driver. Only then are they detached.
    for (auto &t : m_transports)
        if (t)
            t->close();
    for (auto &t : m_transports)
        if (t)
            t->attach(nullptr);  // no report reaches a half-destroyed driver
}

// --- notifications -----------------------------------------------------------

void TVRK_610_d::setHandler(EventId event, TVRK610NotifyEvent handler)
{
    // at() throws std::out_of_range for an event with no slot, instead of storing the handler
    // anywhere.
    std::lock_guard lock(m_handlerMutex);
    m_handlers.at(event) = std::move(handler);
}

TVRK610NotifyEvent TVRK_610_d::handler(EventId event) const
{
    std::lock_guard lock(m_handlerMutex);
    // Returns a copy, so the caller can call it without holding the lock.
    return m_handlers.at(event);
}

void TVRK_610_d::fire(EventId event)
{
    // The copy also keeps the function alive if the handler reassigns its own slot while it runs.
    TVRK610NotifyEvent h;
    {
        std::lock_guard lock(m_handlerMutex);
        h = m_handlers[event];
    }
    if (h)
        h(*this, m_tag);  // called unlocked: a handler may reassign handlers
}

// --- transports ----------------------------------------------------------------

void TVRK_610_d::setTransport(tConnectionType type, std::unique_ptr<LinkTransport> transport)
{
    // A null transport just empties the slot. A new one gets the port name, local port and remote
    // address already set, so it matches earlier property calls.
    m_transports.at(std::size_t(type)) = std::move(transport);
    if (LinkTransport *t = m_transports[std::size_t(type)].get()) {
        t->attach(this);
        t->setPortName(m_port);
        t->setLocalPort(m_ipLocalPort);
        t->setRemote(m_ipRemoteAddress, m_ipRemotePort);
    }
}

LinkTransport *TVRK_610_d::transport(tConnectionType type) const
{
    return m_transports.at(std::size_t(type)).get();
}

// --- reading -------------------------------------------------------------------

std::uint32_t TVRK_610_d::ReadVar(std::uint16_t index) const
{
    // Per-channel registers read the channel selected in PCHAN. Octet registers read the address
    // set PADIP selects, 1..3, and any other selection falls back to the first set: PADIP 2 and
    // index kFirstOctet + 1 give m_octets[1][1]. The port register shows the remote port only when
    // PADIP is 2.
    const RegisterInfo &info = registerInfo(index);
    switch (info.storage) {
    case Storage::PerChannel:
        return ReadChannelVar(index, int(m_values[kPCHAN]));
    case Storage::Octet: {
        const std::uint32_t selection = m_values[kPADIP];
        return m_octets[selection >= 1 && selection <= 3 ? selection - 1 : 0][index - kFirstOctet];
    }
    case Storage::Port:
        return std::uint32_t(m_values[kPADIP] == 2 ? m_remotePort : m_localPort);
    default:
        return m_values[index];
    }
}

std::uint32_t TVRK_610_d::ReadChannelVar(std::uint16_t index, int channel) const
{
    // A channel outside 1..kChannelCount, such as 0 or 9, reads channel 1.
    if (channel < 1 || channel > kChannelCount)
        channel = 1;
    return m_channelValues[index][std::size_t(channel - 1)];
}

// --- sending -------------------------------------------------------------------

void TVRK_610_d::WriteVar(std::uint16_t index, std::uint32_t value)
{
    // Only WriteVar checks that a register is writable. SendVar, which the address and port writes
    // use, does not.
    if (registerInfo(index).writable)
        SendVar(index, value);
}

void TVRK_610_d::SendVar(std::uint16_t index, std::uint32_t value)
{
    // The text is the decimal value followed by the command code, so 12 becomes "12" plus the
    // code. m_sentString and OnSentString follow even when SendString drops the text.
    if (!m_connected || m_conMode.load() == tConnectionMode::MODE_RAW)
        return;
    std::string text = decimal(value);
    text.append(VarTable[index].CmdCode);
    SendString(text);
    m_sentString = std::move(text);
    fire(Event::OnSentString);
}

void TVRK_610_d::SendCode(std::uint16_t index)
{
    // The connection is not checked here, so the supervision's DEV probes go out while the device
    // is still unconfirmed.
    if (m_conMode.load() == tConnectionMode::MODE_RAW)
        return;
    SendString(VarTable[index].CmdCode);
    m_sentString.assign(VarTable[index].CmdCode);
    fire(Event::OnSentString);
}

void TVRK_610_d::SendString(std::string_view text)
{
    // CON_NONE and CON_AMX have no transport written to here. An empty slot drops the text too.
    const tConnectionType type = m_conType.load();
    if (type == tConnectionType::CON_NONE || type == tConnectionType::CON_AMX)
        return;
    if (LinkTransport *t = transport(type))
        t->write(text);
}

void TVRK_610_d::SendRaw(std::string_view text)
{
    // Raw text goes out only in raw mode, the reverse of SendVar and SendCode, so parsed commands
    // and raw text never mix.
    if (m_conMode.load() == tConnectionMode::MODE_RAW)
        SendString(text);
}

void TVRK_610_d::SendQueryAll() { SendString("1#\r\n"); }

// With `reset` set or no table given, every register gets 0..UINT32_MAX. Otherwise each minimum
// and maximum is copied from the table.
void TVRK_610_d::SetRanges(const std::array<VarRange, kRegisterCount> *pairs, bool reset)
{
    for (std::size_t i = 0; i < std::size_t(kRegisterCount); ++i) {
        if (reset || !pairs) {
            m_min[i] = 0;
            m_max[i] = std::numeric_limits<std::uint32_t>::max();
        } else {
            m_min[i] = std::uint32_t((*pairs)[i].minimum);
            m_max[i] = std::uint32_t((*pairs)[i].maximum);
        }
    }
}

// --- address, port and mask writes -----------------------------------------------

bool TVRK_610_d::ParseIpAddress(std::string_view text, std::array<std::uint8_t, 4> &octets)
{
    for (std::size_t part = 0; part < 4; ++part) {
        const std::size_t dot = part < 3 ? text.find('.') : std::string_view::npos;
        if (part < 3 && dot == std::string_view::npos)
            return false;
        const auto value = parseValue(text.substr(0, dot));
        if (!value || *value < 0 || *value > 255)
            return false;
        octets[part] = std::uint8_t(*value);
        if (part < 3)
            text.remove_prefix(dot + 1);
    }
    return true;
}

void TVRK_610_d::writeAddress(int selection, std::string_view text)
{
    std::array<std::uint8_t, 4> octets{};
    if (!ParseIpAddress(text, octets))
        return;
    // PADIP goes first, so the four octet writes that follow land in the address set it selects.
    SendVar(kPADIP, std::uint32_t(selection));
    for (int i = 0; i < 4; ++i)
        SendVar(std::uint16_t(kFirstOctet + i), octets[std::size_t(i)]);
}

void TVRK_610_d::setLOCAL_PORT(std::int32_t port)
{
    // PADIP 1 selects the local port and 2 the remote one, the same choice ReadVar makes when
    // reading the port.
    SendVar(kPADIP, 1);
    SendVar(kPortRegister, std::uint32_t(port));
}

void TVRK_610_d::setREMOTE_PORT(std::int32_t port)
{
    SendVar(kPADIP, 2);
    SendVar(kPortRegister, std::uint32_t(port));
}

void TVRK_610_d::setNETMASK(std::string_view text)
{
    std::array<std::uint8_t, 4> o{};
    if (!ParseIpAddress(text, o))
        return;
    const std::uint32_t m = (std::uint32_t(o[0]) << 24) | (std::uint32_t(o[1]) << 16) | (std::uint32_t(o[2]) << 8) | o[3];
    std::uint32_t hostPart = std::numeric_limits<std::uint32_t>::max() - m;
    std::uint32_t bits = 0;
    for (; hostPart != 0; hostPart >>= 1)
        ++bits;
    SendVar(kMaskRegister, bits);
}
// --- link supervision ------------------------------------------------------------

void TVRK_610_d::setConnected(bool connected, bool notify)
{
    // exchange yields the earlier state, so the load is ended only on a change from connected to
    // lost. OnConnected fires only on a real change, and only when `notify` is set.
    const bool was = m_connected.exchange(connected);
    if (was && !connected && m_miniConfig.loading()) {
        // A load stalled by the lost device must not resume with the next dump.
        m_miniConfig.end();
        fire(Event::OnVarNroLigneMiniConfigOfFile);
    }
    if (was != connected && notify)
        fire(Event::OnConnected);
}

void TVRK_610_d::clearDevice()
{
    // The change is fired only when DEV was nonzero, so repeated idle ticks do not repeat the
    // notification.
    if (m_values[kDEV] != 0) {
        m_values[kDEV] = 0;
        fire(Reg::DEV);
    }
}

void TVRK_610_d::TimerTick()
{
    // Each tick first reopens a link that failed, then takes one step of the state machine.
    // Without forcing, LS_IDLE reports the link lost and moves to LS_PROBE. LS_PROBE sends the DEV
    // code every period and this function never moves it on. From LS_FOUND the path runs through
    // query, settle, poll and wait, then back to LS_POLL when forced, else to LS_IDLE.
    reopenFailedLink();
    switch (m_linkState.load()) {
    case LS_IDLE:
        if (m_forceConn) {
            RestartTimer(kPeriodMs);
            RestartTimer(1);
            m_linkState = LS_FOUND;
        } else {
            if (m_conMode.load() == tConnectionMode::MODE_VAR)
                clearDevice();
            setConnected(false, true);
            RestartTimer(kPeriodMs);
            m_linkState = LS_PROBE;
        }
        break;
    case LS_PROBE:
        RestartTimer(kPeriodMs);
        SendCode(kDEV);
        break;
    case LS_FOUND:
        setConnected(true, true);
        RestartTimer(kPeriodMs);
        m_linkState = LS_QUERY;
        break;
    case LS_QUERY:
        SendQueryAll();
        RestartTimer(kPeriodMs);
        m_linkState = LS_SETTLE;
        break;
    case LS_SETTLE:
        RestartTimer(1);
        m_linkState = LS_POLL;
        break;
    case LS_POLL:
        SendCode(kDEV);
        RestartTimer(kPeriodMs);
        m_linkState = LS_WAIT;
        break;
    case LS_WAIT:
        RestartTimer(1);
        m_linkState = m_forceConn ? LS_POLL : LS_IDLE;
        break;
    // Any unknown state falls back to LS_IDLE, and the next tick starts over.
    default:
        m_linkState = LS_IDLE;
    }
}

void TVRK_610_d::setForceConn(bool force)
{
    // Setting the same value does nothing. Forcing jumps to LS_FOUND with a 1 ms tick, so the
    // connection is reported almost at once. Unforcing returns to LS_IDLE, so the next tick
    // reports the link lost and starts probing.
    if (force == m_forceConn)
        return;
    m_forceConn = force;
    if (force) {
        m_linkState = LS_FOUND;
        RestartTimer(1);
    } else {
        RestartTimer(1);
        m_linkState = LS_IDLE;
    }
}

void TVRK_610_d::setQuenor_s_plug_and_play(bool restart)
{
    // Only `true` does anything. `false` leaves the link state as it is.
    if (restart)
        m_linkState = LS_IDLE;
}

void TVRK_610_d::setConMode(tConnectionMode mode)
{
    // Lock so that an arrival never sees half a switch (its text is either parsed
    // before the switch or handed over raw after it).
    std::lock_guard lock(m_recMutex);
    m_conMode = mode;
    // Switching mode marks the link up without OnConnected and moves to LS_POLL, so the next tick
    // polls DEV.
    m_connected = true;  // without OnConnected
    m_linkState = LS_POLL;
}

void TVRK_610_d::setConType(tConnectionType type)
{
    const tConnectionType old = m_conType.load();
    // On a change, the old link is closed first. CON_NONE closes all three links, and any other
    // type except CON_AMX opens its own. The timer runs for every type but CON_NONE. Unless the
    // connection is forced, the state returns to LS_IDLE with DEV cleared and the link reported
    // lost.
    if (type != old) {
        auto closeIfLink = [this](tConnectionType t) {
            if (t == tConnectionType::CON_RS232 || t == tConnectionType::CON_UDP || t == tConnectionType::CON_TCP)
                if (LinkTransport *tr = transport(t))
                    tr->close();
        };
        closeIfLink(old);
        m_conType = type;
        if (type == tConnectionType::CON_NONE) {
            closeIfLink(tConnectionType::CON_RS232);
            closeIfLink(tConnectionType::CON_UDP);
            closeIfLink(tConnectionType::CON_TCP);
        } else if (type != tConnectionType::CON_AMX) {
            if (LinkTransport *tr = transport(type))
                tr->open();
        }
        m_timer->setEnabled(type != tConnectionType::CON_NONE);
        if (!m_forceConn) {
            m_linkState = LS_IDLE;
            clearDevice();
            setConnected(false, true);
        }
    }
    // OnConTypechange fires even when the type did not change.
    fire(Event::OnConTypechange);
}

}  // namespace varnel
