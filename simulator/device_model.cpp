/*
 * Simulates the device's registers and its answers to the lines that sessions send. Plain values
 * live in m_reg. Per-channel values sit behind the PCHAN selection, and the three network
 * addresses and ports sit behind PADIP. command answers, refuses or stores one written or queried
 * register, then afterWrite starts its side effects. Delayed effects are queued with schedule and
 * run by advance on a simulated clock m_now. broadcast sends unsolicited reports to the attached
 * sessions, and a changed setting raises the STORE flag and lowers it later.
 */
#include "device_model.h"
#include "source_signals.h"

#include <algorithm>
#include <cmath>

namespace varnel::sim {

namespace {

struct OutputFormat {
    std::uint32_t width, height;
};
// Indexed by OFMTM, clamped to 15; the default OFMTM of 2 gives 1024 by 768.
constexpr std::array<OutputFormat, 16> kFormats = {{{640, 480},
                                                    {800, 600},
                                                    {1024, 768},
                                                    {1280, 1024},
                                                    {1366, 768},
                                                    {1280, 720},
                                                    {1920, 1080},
                                                    {1400, 1050},
                                                    {1600, 1200},
                                                    {1280, 768},
                                                    {1280, 800},
                                                    {1440, 900},
                                                    {1680, 1050},
                                                    {1920, 1200},
                                                    {720, 576},
                                                    {720, 480}}};


}  // namespace

// Registers that are one-shot commands rather than settings.
bool DeviceModel::isAction(std::uint16_t i)
{
    switch (static_cast<Reg>(i)) {
    case Reg::PRESETM:
    case Reg::PRESETP:
    case Reg::AUTOCADM:
    case Reg::AUTOCADP:
    case Reg::FRESET:
    case Reg::ERAPOS:
    case Reg::AUTOSET:
    case Reg::EDIDSTORE:
    case Reg::LANRESET:
    case Reg::LANSTORE:
    case Reg::TAKE:
    case Reg::TBARPO:
    case Reg::LSTORE:
    case Reg::LABORT:
    case Reg::UPDATER:
    case Reg::PCHAN:
    case Reg::PADIP:
    case Reg::LINFINDEX:
    case Reg::MESSCTRL:
    case Reg::queryall:
        return true;
    default:
        // Treats every register up to XCR as an action, so this depends on those registers coming
        // first in the register order.
        return i <= idx(Reg::XCR);  // debug and marker registers
    }
}

// The order is the slot layout of every effect memory; setDefaults writes slots by position (0
// EFFECT, 1 EFFDUR, 6 EFFPE, 13 EFFOPEN, 15 EFFCLOSE), so reordering changes those meanings.
const std::array<Reg, 18> DeviceModel::kEffectRegisters{
    Reg::EFFECT, Reg::EFFDUR, Reg::EFFPA,   Reg::EFFPB,  Reg::EFFPC,     Reg::EFFPD,    Reg::EFFPE,     Reg::EFFPF,    Reg::EFFPG,
    Reg::EFFPH,  Reg::EFFPI,  Reg::EFFPJ,   Reg::EFFOPT, Reg::EFFOPEN, Reg::EFFOPNDUR, Reg::EFFCLOSE, Reg::EFFCLSDUR, Reg::EFFNOSCAL,
};

// Fills the defaults at once; factoryReset and PRESETM/PRESETP build a fresh model to read factory
// values from.
DeviceModel::DeviceModel(ModelProfile profile) : m_profile(std::move(profile)) { setDefaults(); }

DeviceModel::~DeviceModel() = default;

// --- time -------------------------------------------------------------------

void DeviceModel::schedule(std::int64_t delayMs, std::function<void()> action)
{
    // A negative delay becomes 0. m_seq breaks ties so that actions due at the same time run in
    // the order they were scheduled.
    m_pending.push_back({m_now + std::max<std::int64_t>(delayMs, 0), m_seq++, std::move(action)});
}

void DeviceModel::advance(std::int64_t ms)
{
    const std::int64_t target = m_now + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // Picks the earliest due action, with the lower sequence first on a tie. Actions scheduled
        // by an action still run in this call if they fall due by target: from 0, advance(100)
        // runs an action at 50 and then one it schedules 30 ms later, at 80.
        auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next == m_pending.end() || next->due > target)
            break;
        m_now = next->due;
        // The action is moved out and erased before it runs, because it may push onto m_pending
        // and invalidate next.
        std::function<void()> action = std::move(next->action);
        m_pending.erase(next);
        action();
    }
    m_now = target;
    // Iterates over a copy so that a tick that attaches or detaches a session cannot disturb the
    // loop.
    for (SimSession *s : std::vector<SimSession *>(m_sessions))
        s->tick(m_now);
}

// --- registers ----------------------------------------------------------------

std::uint32_t DeviceModel::channelValue(std::uint16_t index, int channel) const
{
    // A selection outside 1 to kChannelCount reads channel 1, so PCHAN 0, which writes all
    // channels, reads the first.
    if (channel < 1 || channel > kChannelCount)
        channel = 1;
    return m_channel[index][channel - 1];
}

std::uint32_t DeviceModel::value(std::uint16_t index) const
{
    const auto &info = registerInfo(index);
    const std::uint32_t padip = m_reg[idx(Reg::PADIP)];
    // PADIP 1 to 3 selects an address for reading; any other value, including 0, reads address 1.
    const int address = padip >= 1 && padip <= 3 ? static_cast<int>(padip) : 1;
    switch (info.storage) {
    case Storage::PerChannel:
        return channelValue(index, static_cast<int>(m_reg[idx(Reg::PCHAN)]));
    case Storage::Octet:
        return octet(address, std::clamp(index - idx(Reg::IP4), 0, 3));  // clamp: only IP4..IP1 get here
    case Storage::Port:
        return port(address);
    default:
        return m_reg[index];
    }
}

std::string DeviceModel::report(std::uint16_t index, std::uint32_t v) const
{
    // A report is the response code, the value in decimal and CR LF, the same form used for
    // answers and broadcasts.
    return std::string(registerInfo(index).record.RespCode) + std::to_string(v) + "\r\n";
}

std::string DeviceModel::report(std::uint16_t index) const { return report(index, value(index)); }

bool DeviceModel::validSource(std::uint32_t source) const
{
    if (source >= 1 && static_cast<int>(source) <= m_profile.inputs)
        return true;
    // With 4 inputs and 2 frames, the valid sources are 1 to 4, 9 and 10.
    return source >= 9 && static_cast<int>(source) <= 8 + m_profile.frames;
}

bool DeviceModel::accepts(std::uint16_t index, std::uint32_t v) const
{
    const auto &info = registerInfo(index);
    if (!info.writable)
        return false;
    const bool oneToOne = v == 0 && (static_cast<Reg>(index) == Reg::EFFPC || static_cast<Reg>(index) == Reg::EFFPD);
    // The minimum is raised to 0 because values are unsigned. EFFPC and EFFPD at 0 skip the range
    // check.
    if (!oneToOne &&
        (v < static_cast<std::uint32_t>(std::max(info.minimum, 0)) || v > static_cast<std::uint32_t>(info.maximum)))
        return false;
    switch (static_cast<Reg>(index)) {
    case Reg::EFFPC:
    case Reg::EFFPD:
        return true;  // 0 is a mask at 1:1, below the sizes the device reports
    case Reg::ICHNM:
        return validSource(v);
    case Reg::ICHNP:
        // A preview source is accepted only on a model with a preview.
        return m_profile.preview && validSource(v);
    case Reg::SYNCLOSS:
        return v == 0 || validSource(v);
    default:
        return true;
    }
}

// Returns whether any slot took a new value, which decides later whether the store flag is raised.
bool DeviceModel::store(std::uint16_t index, std::uint32_t v)
{
    const auto &info = registerInfo(index);
    bool changed = false;
    auto put = [&](std::uint32_t &slot) {
        changed = changed || slot != v;
        slot = v;
    };
    const std::uint32_t padip = m_reg[idx(Reg::PADIP)];
    switch (info.storage) {
    case Storage::PerChannel: {
        const std::uint32_t ch = m_reg[idx(Reg::PCHAN)];
        // PCHAN 0 writes all channels; a selection above kChannelCount stores nothing and reports
        // no change.
        if (ch == 0)
            for (auto &c : m_channel[index])
                put(c);
        else if (ch <= kChannelCount)
            put(m_channel[index][ch - 1]);
        break;
    }
    case Storage::Octet:
        // PADIP 0 writes all three addresses; 1 to 3 writes one; any other value stores nothing.
        for (int a = 1; a <= 3; ++a)
            if (padip == 0 || padip == static_cast<std::uint32_t>(a))
                put(m_octets[a - 1][index - idx(Reg::IP4)]);
        break;
    case Storage::Port:
        for (int a = 1; a <= 3; ++a)
            if (padip == 0 || padip == static_cast<std::uint32_t>(a))
                put(m_ports[a - 1]);
        break;
    default:
        put(m_reg[index]);
        break;
    }
    return changed;
}

void DeviceModel::command(SimSession &from, std::optional<std::uint32_t> v, std::uint16_t index)
{
    const Reg r = static_cast<Reg>(index);
    // A write the link's faults leave unanswered still does all it would do.
    const bool unanswered = v && from.takeUnansweredWrite(index);
    auto answer = [&](const std::string &line) {
        if (!unanswered)
            from.answer(line);
    };
    // Markers skip accepts and store, are never broadcast, and a query of them gets no answer.
    if (r == Reg::AMX || r == Reg::XCR) {  // markers of a remote controller: no answer
        if (v)
            m_reg[index] = *v;
        return;
    }
    if (r == Reg::queryall) {
        if (v && *v == 1) {
            std::vector<std::string> lines = dumpLines();
            // Keeps the first line plus up to cut lines and always drops the closing line; a cut
            // of 0 sends only the opening line.
            if (const int cut = from.faults().stopDumpAfter; cut >= 0)  // "#1" and `cut` lines, never "#0"
                lines.resize(std::min(lines.size() - 1, std::size_t(cut) + 1));
            for (const std::string &line : lines)
                answer(line);
        } else {
            answer(report(index));
        }
        return;
    }
    if (!v) {  // a code alone asks for the current value
        answer(report(index));
        if (r == Reg::LINFINDEX)
            m_pictures.reportInfo();
        return;
    }
    // The effect in progress cannot be taken back; a new TAKE waits for its end.
    const bool refusedTake = r == Reg::TAKE && (m_transitions.running() || (*v == 1 && value(Reg::TAKEEVA) == 0));
    // LSTORE 1 with no store running needs an LMODE of 1 to 5. LSTORE 0 is refused while a store
    // runs that never ends.
    const bool refusedStore = r == Reg::LSTORE && *v == 1 && !m_pictures.storeRunning() &&
                              (m_reg[idx(Reg::LMODE)] < 1 || m_reg[idx(Reg::LMODE)] > 5);
    const bool stuckStore = r == Reg::LSTORE && *v == 0 && m_pictures.storeRunning() && m_pictures.storeNeverEnds();
    if (!accepts(index, *v) || refusedTake || refusedStore || stuckStore) {
        answer(report(index));  // refused: the device tells what it keeps
        return;
    }
    const std::uint32_t taken = *v;
    const bool changed = store(index, taken);
    const std::size_t effectSlot = effectRegisterSlot(index);
    // Effect registers are also written into the memory selected by EFFINDEX, which is clamped to
    // the last memory.
    if (effectSlot < kEffectRegisters.size())  // kept in the memory being edited
        m_effectMemories[std::min<std::uint32_t>(m_reg[idx(Reg::EFFINDEX)], kEffectMemories - 1)][effectSlot] = taken;
    // The echo goes out before afterWrite, so it precedes any broadcast that the write causes.
    answer(report(index, taken));
    afterWrite(index, taken, changed);
}

void DeviceModel::setAndBroadcast(Reg r, std::uint32_t v)
{
    // Writes m_reg directly, bypassing accepts and the channel or address routing of store.
    m_reg[idx(r)] = v;
    broadcast(report(idx(r)));
}

void DeviceModel::afterWrite(std::uint16_t index, std::uint32_t v, bool changed)
{
    const Reg r = static_cast<Reg>(index);
    switch (r) {
    case Reg::ICHNM:
    case Reg::ICHNP: {
        const bool main = r == Reg::ICHNM;
        // The switch takes effect after kSwitchDelayMs. It then sets ICHM or ICHP and the 11
        // signal registers from ILDM or ILDP, and broadcasts each one. The case breaks instead of
        // returning, so a changed selection also raises the store flag.
        schedule(kSwitchDelayMs, [this, main, v] {
            // a later selection overrides this one
            if (m_reg[idx(main ? Reg::ICHNM : Reg::ICHNP)] != v)
                return;
            setAndBroadcast(main ? Reg::ICHM : Reg::ICHP, v);
            const SignalInfo s = signalOf(v, m_profile.inputs);
            const int base = main ? idx(Reg::ILDM) : idx(Reg::ILDP);
            const std::uint32_t values[] = {s.lineDur, s.lineSync, s.frameDur, s.frameSync, s.present,   s.hpol,
                                            s.vpol,    s.sync,     s.interlaced, 0,          s.family};
            for (int k = 0; k < 11; ++k) {
                m_reg[base + k] = values[k];
                broadcast(report(static_cast<std::uint16_t>(base + k)));
            }
        });
        break;
    }
    // Cases that return skip the store flag below; cases that break fall through to it.
    case Reg::TAKE:
        if (v == 1)
            m_transitions.take();
        return;
    case Reg::TBARPO:
        m_transitions.moveTbar(v);
        return;
    case Reg::EFFINDEX:
        selectEffectMemory(v);
        return;
    case Reg::PRESETM:
    case Reg::PRESETP:
        if (v == 1)
            selfReset(r, kPresetMs, [this, r] {
                DeviceModel fresh(m_profile);
                const int base = r == Reg::PRESETM ? idx(Reg::HPOSM) : idx(Reg::HPOSP);
                for (int k = 0; k < 20; ++k) {
                    m_reg[base + k] = fresh.m_reg[base + k];
                    broadcast(report(static_cast<std::uint16_t>(base + k)));
                }
            });
        return;
    case Reg::AUTOSET:
        if (v == 1)
            selfReset(r, kAutoSetMs);
        return;
    case Reg::EDIDSTORE:
        if (v == 1)
            selfReset(r, kEdidStoreMs);
        return;
    case Reg::AUTOCADM:
    case Reg::AUTOCADP:
    case Reg::LANSTORE:
    case Reg::LANRESET:
    case Reg::ERAPOS:
        if (v == 1)
            selfReset(r, kQuickActionMs);
        return;
    case Reg::FRESET:
        if (v == 1)
            selfReset(r, kFactoryResetMs, [this] { factoryReset(); });
        return;
    case Reg::LSTORE:
        if (v == 1 && !m_pictures.storeRunning())
            m_pictures.startStore();
        return;
    case Reg::LABORT:
        if (v == 1) {
            m_pictures.abortStore();
            selfReset(r, kAbortMs);
        }
        return;
    case Reg::LINFINDEX:
        m_pictures.reportInfo();
        return;
    case Reg::OFMTM:
        // The main output format is copied to the preview, and all sizes that derive from it are
        // recomputed and broadcast.
        m_reg[idx(Reg::OFMTP)] = v;
        updateOutputSize(true);
        broadcast(report(idx(Reg::OFMTP)));
        break;
    case Reg::LHSCAP:
    case Reg::LVSCAP:
    case Reg::LMODE:
        updateCaptureSize(true);
        break;
    case Reg::MESSON:
    case Reg::MESSOFF:
        m_messages.written(r == Reg::MESSON ? 0 : 1, v);
        break;
    case Reg::MESSCTRL:
        m_messages.control(v);
        return;
    case Reg::STBDBG:
        // These work on the low 16 bits of DATADBG. From 0x0005, STBDBG 2 gives 0x0007, RSBDBG 4
        // gives 0x0001 and NTBDBG 3 gives 0x0006.
        setAndBroadcast(Reg::DATADBG, (m_reg[idx(Reg::DATADBG)] | v) & 0xFFFF);
        return;
    case Reg::RSBDBG:
        setAndBroadcast(Reg::DATADBG, m_reg[idx(Reg::DATADBG)] & ~v & 0xFFFF);
        return;
    case Reg::NTBDBG:
        setAndBroadcast(Reg::DATADBG, (m_reg[idx(Reg::DATADBG)] ^ v) & 0xFFFF);
        return;
    default:
        break;
    }
    // Only a setting that actually changed, and that is not an action, raises the store flag.
    if (changed && !isAction(index))
        settingChanged();
}

void DeviceModel::selfReset(Reg r, int delayMs, std::function<void()> effect)
{
    // After the delay the effect runs first, then the register goes back to 0 and is broadcast, so
    // clients see the action end.
    schedule(delayMs, [this, r, effect = std::move(effect)] {
        if (effect)
            effect();
        setAndBroadcast(r, 0);
    });
}

void DeviceModel::settingChanged()
{
    // Each change bumps the generation, so actions left over from earlier changes do nothing. A
    // burst of changes yields one raise of STORE after kStoreFlagDelayMs and one lower
    // kStoreFlagMs later, both timed from the last change.
    const std::uint64_t generation = ++m_storeFlagGeneration;
    schedule(kStoreFlagDelayMs, [this, generation] {
        if (generation == m_storeFlagGeneration && m_reg[idx(Reg::STORE)] == 0)
            setAndBroadcast(Reg::STORE, 1);
    });
    schedule(kStoreFlagDelayMs + kStoreFlagMs, [this, generation] {
        if (generation == m_storeFlagGeneration && m_reg[idx(Reg::STORE)] == 1)
            setAndBroadcast(Reg::STORE, 0);
    });
}

// --- effect memories --------------------------------------------------------------------

std::size_t DeviceModel::effectRegisterSlot(std::uint16_t index) const
{
    for (std::size_t f = 0; f < kEffectRegisters.size(); ++f)
        if (idx(kEffectRegisters[f]) == index)
            return f;
    // Returns size() for a register that is not an effect register; callers treat that as no slot.
    return kEffectRegisters.size();
}

std::uint32_t DeviceModel::effectMemory(int memory, Reg r) const
{
    const std::size_t f = effectRegisterSlot(idx(r));
    // An unknown memory or a register outside the effect set reads 0.
    if (memory < 0 || memory >= kEffectMemories || f >= kEffectRegisters.size())
        return 0;
    return m_effectMemories[static_cast<std::size_t>(memory)][f];
}

void DeviceModel::selectEffectMemory(std::uint32_t memory)
{
    // The selected memory's effect becomes the current one and is reported; it
    // is the active key at once, or when a running effect ends.
    const auto &slot = m_effectMemories[std::min<std::uint32_t>(memory, kEffectMemories - 1)];
    for (std::size_t f = 0; f < kEffectRegisters.size(); ++f)
        m_reg[idx(kEffectRegisters[f])] = slot[f];
    // EFFBTN is broadcast only when it changes and no transition runs; the copied effect registers
    // are always broadcast.
    if (!m_transitions.running() && m_reg[idx(Reg::EFFBTN)] != memory)
        setAndBroadcast(Reg::EFFBTN, memory);
    for (Reg r : kEffectRegisters)
        broadcast(report(idx(r)));
}

// --- logo and frame memories -----------------------------------------------------------

void DeviceModel::updateOutputSize(bool announce)
{
    // Main and preview both take their sizes from OFMTM alone.
    const OutputFormat f = kFormats[std::min<std::uint32_t>(m_reg[idx(Reg::OFMTM)], 15)];
    const std::pair<Reg, std::uint32_t> values[] = {{Reg::OHSIZM, f.width},
                                                     {Reg::OVSIZM, f.height},
                                                     {Reg::OHSIZP, f.width},
                                                     {Reg::OVSIZP, f.height},
                                                     {Reg::LPIXELSIZFM, f.width},
                                                     {Reg::LLINESIZFM, f.height},
                                                     {Reg::LPIXELSIZFP, f.width},
                                                     {Reg::LLINESIZFP, f.height}};
    for (const auto &[reg, v] : values) {
        m_reg[idx(reg)] = v;
        if (announce)
            broadcast(report(idx(reg)));
    }
    updateCaptureSize(announce);
}

void DeviceModel::updateCaptureSize(bool announce)
{
    std::uint32_t w = m_reg[idx(Reg::OHSIZM)];
    std::uint32_t h = m_reg[idx(Reg::OVSIZM)];
    const std::uint32_t mode = m_reg[idx(Reg::LMODE)];
    if (mode != 3) {  // logos capture the window set by LHSCAP/LVSCAP (255 = whole output)
        // For example, a 1024 by 768 output with LHSCAP and LVSCAP at 64 gives 257 by 193 after
        // rounding. Mode 3 keeps the whole output.
        w = static_cast<std::uint32_t>(std::lround(double(m_reg[idx(Reg::LHSCAP)]) * w / 255.0));
        h = static_cast<std::uint32_t>(std::lround(double(m_reg[idx(Reg::LVSCAP)]) * h / 255.0));
    }
    const bool changed = m_reg[idx(Reg::LPIXELSIZCAP)] != w || m_reg[idx(Reg::LLINESIZCAP)] != h;
    m_reg[idx(Reg::LPIXELSIZCAP)] = w;
    m_reg[idx(Reg::LLINESIZCAP)] = h;
    // The capture size is broadcast only when it changed.
    if (announce && changed) {
        broadcast(report(idx(Reg::LPIXELSIZCAP)));
        broadcast(report(idx(Reg::LLINESIZCAP)));
    }
}

const std::optional<StoredPicture> &DeviceModel::memory(MemoryRef ref) const { return m_pictures.memory(ref); }

bool DeviceModel::memoryExists(MemoryRef ref) const { return m_pictures.exists(ref); }

void DeviceModel::storePicture(MemoryRef ref, StoredPicture picture) { m_pictures.put(ref, std::move(picture)); }

// --- sessions -------------------------------------------------------------------------

void DeviceModel::attach(SimSession *session) { m_sessions.push_back(session); }

// Removes every occurrence of the pointer.
void DeviceModel::detach(SimSession *session) { std::erase(m_sessions, session); }

void DeviceModel::broadcast(const std::string &line)
{
    for (SimSession *s : m_sessions)
        if (s->hasPeer() && !s->rawMode())
            s->answer(line);
}

}  // namespace varnel::sim
