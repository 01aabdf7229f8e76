/*
 * Keeps a local mirror of the device's effect memories and of the user keys' presets, and decides
 * which of their changes are written to the device. Each EffectSlot holds a type plus one value
 * per register in kSlotRegisters, found by slotField(). Edits change a slot and call changed(),
 * which keeps any preset array given to keepPresetsIn() in step. Some edit paths also send to the
 * driver. follow() subscribes to device reports, which storeReport() and effectReported() file
 * into the slot named by EFFINDEX or EFFBTN. refreshCurrentEffect() keeps kCurrentEffectSlot equal
 * to the reported registers.
 */
#include "control/effect_slots.h"

#include <algorithm>

namespace varnel::control {

const char *effectCaption(std::uint32_t type)
{
    switch (type) {
    case kEffectCut:
        return "Cut";
    case kEffectFade:
        return "Fade";
    case kEffectTitle:
        return "Title";
    case kEffectPip:
        return "PiP";
    default:
        // An unknown type has an empty caption.
        return "";
    }
}

bool animationOffered(std::uint32_t type, std::uint32_t value)
{
    // Cut offers only value 0 and Fade only 1, while every other type offers 0 or 1.
    switch (type) {
    case kEffectCut:
        return value == 0;
    case kEffectFade:
        return value == 1;
    default:
        return value <= 1;
    }
}

std::optional<std::size_t> slotField(Reg reg)
{
    const auto *at = std::find(kSlotRegisters.begin(), kSlotRegisters.end(), reg);
    // The register's position in kSlotRegisters is also its index into values. A register outside
    // the list gives nothing, so get() returns 0 and set() does nothing.
    if (at == kSlotRegisters.end())
        return std::nullopt;
    return std::size_t(at - kSlotRegisters.begin());
}

// --- EffectSlot ---------------------------------------------------------------------

std::uint32_t EffectSlot::get(Reg reg) const
{
    const auto f = slotField(reg);
    return f ? values[*f] : 0;
}

void EffectSlot::set(Reg reg, std::uint32_t value)
{
    if (const auto f = slotField(reg))
        values[*f] = value;
}

EffectSlot EffectSlot::defaults()
{
    return fromPreset(app::EffectPreset{});
}

EffectSlot EffectSlot::fromPreset(const app::EffectPreset &p)
{
    EffectSlot s;
    s.type = std::uint32_t(p.EFFECT);
    s.set(Reg::EFFDUR, std::uint32_t(p.EFFDUR));
    // The EFFP parameters are stored by position, from values[1] on, not by register.
    for (std::size_t i = 0; i < p.EFFP.size(); ++i)
        s.values[1 + i] = std::uint32_t(p.EFFP[i]);
    s.set(Reg::EFFOPT, std::uint32_t(p.EFFOPT));
    s.set(Reg::EFFOPEN, std::uint32_t(p.EFFOPEN));
    s.set(Reg::EFFOPNDUR, std::uint32_t(p.EFFOPNDUR));
    s.set(Reg::EFFCLOSE, std::uint32_t(p.EFFCLOSE));
    s.set(Reg::EFFCLSDUR, std::uint32_t(p.EFFCLSDUR));
    s.set(Reg::EFFNOSCAL, p.EFFNOSCAL ? 1 : 0);
    // What holding and 1:1 put aside is not in a preset: a held or 1:1 preset
    // comes back to the start-up duration and size when released.
    const app::EffectPreset start;
    s.savedDuration = p.EFFDUR == int(TEffectSlots::kHolding) ? std::uint32_t(start.EFFDUR) : std::uint32_t(p.EFFDUR);
    s.savedMaskHSize = p.EFFP[2] == 0 ? std::uint32_t(start.EFFP[2]) : std::uint32_t(p.EFFP[2]);
    s.savedMaskVSize = p.EFFP[3] == 0 ? std::uint32_t(start.EFFP[3]) : std::uint32_t(p.EFFP[3]);
    return s;
}

app::EffectPreset EffectSlot::toPreset() const
{
    app::EffectPreset p;
    p.EFFECT = int(type);
    p.EFFDUR = int(get(Reg::EFFDUR));
    for (std::size_t i = 0; i < p.EFFP.size(); ++i)
        p.EFFP[i] = int(values[1 + i]);
    p.EFFOPT = int(get(Reg::EFFOPT));
    p.EFFOPEN = int(get(Reg::EFFOPEN));
    p.EFFOPNDUR = int(get(Reg::EFFOPNDUR));
    p.EFFCLOSE = int(get(Reg::EFFCLOSE));
    p.EFFCLSDUR = int(get(Reg::EFFCLSDUR));
    p.EFFNOSCAL = get(Reg::EFFNOSCAL) != 0;
    return p;
}

// --- TEffectSlots -------------------------------------------------------------------

TEffectSlots::TEffectSlots(TVRK_610_d &driver) : m_driver(driver)
{
    // Every slot starts from the start-up preset, except slot 0, which is left blank.
    m_slots.fill(EffectSlot::defaults());
    m_slots[0] = EffectSlot{};
}

void TEffectSlots::resetDefaults()
{
    // Slot 0 is skipped, so only keys 1 and up get defaults.
    for (int n = 1; n < kSlotCount; ++n) {
        at(n) = EffectSlot::defaults();
        changed(n);
    }
    m_current = 1;
    // Only slot 1's register values are sent; EFFINDEX and the type are not.
    loadIntoDevice(m_current);
}

void TEffectSlots::loadPresets(const std::array<app::EffectPreset, app::kUserEffectKeyCount> &presets)
{
    for (int k = 0; k < app::kUserEffectKeyCount; ++k) {
        at(kFirstUserKey + k) = EffectSlot::fromPreset(presets[std::size_t(k)]);
        changed(kFirstUserKey + k);
    }
}

std::array<app::EffectPreset, app::kUserEffectKeyCount> TEffectSlots::presets() const
{
    std::array<app::EffectPreset, app::kUserEffectKeyCount> out;
    for (int k = 0; k < app::kUserEffectKeyCount; ++k)
        out[std::size_t(k)] = slot(kFirstUserKey + k).toPreset();
    return out;
}

void TEffectSlots::keepPresetsIn(std::array<app::EffectPreset, app::kUserEffectKeyCount> *target)
{
    m_presetTarget = target;
    // The array is filled at once. Passing null stops the mirroring.
    if (m_presetTarget)
        *m_presetTarget = presets();
}

void TEffectSlots::changed(int n)
{
    // Only user keys have a place in the preset array.
    if (m_presetTarget && n >= kFirstUserKey && n <= kKeyCount)
        (*m_presetTarget)[std::size_t(n - kFirstUserKey)] = slot(n).toPreset();
}

void TEffectSlots::setKeyType(int key, std::uint32_t type)
{
    if (key < 1 || key > kKeyCount)
        return;
    at(key).type = type;
    changed(key);
}

int TEffectSlots::activeKey() const
{
    const std::uint32_t button = m_driver.EFFBTN();
    // A device key 1..6 reported by EFFBTN wins over the last loaded user key; with neither, 0 is
    // returned.
    if (button >= 1 && button <= 6)
        return int(button);
    if (m_loaded >= kFirstUserKey && m_loaded <= kKeyCount)
        return m_loaded;
    return 0;
}

// --- what is sent ---------------------------------------------------------------------

bool TEffectSlots::maySend() const
{
    const bool runningFromMemory7 = m_driver.EFFBTN() == kApplicationMemory && m_driver.EFFON() == 1;
    const bool editingMemory7 = m_driver.EFFINDEX() == kApplicationMemory;
    // Writing is held back only when the device runs an effect from kApplicationMemory, is editing
    // that memory, and the slot being edited is not the one loaded there. The running effect is
    // then left untouched, and the edit stays local.
    return !(runningFromMemory7 && editingMemory7 && m_current != m_loaded);
}

void TEffectSlots::send(Reg reg, std::uint32_t value)
{
    m_driver.WriteVar(reg, value);
}

void TEffectSlots::sendIndex(int slot)
{
    send(Reg::EFFINDEX, deviceMemory(slot));
}

void TEffectSlots::sendType(int slot)
{
    send(Reg::EFFECT, this->slot(slot).type);
}

void TEffectSlots::loadIntoDevice(int slot)
{
    const EffectSlot &s = this->slot(slot);
    for (std::size_t i = 0; i < kSlotRegisters.size(); ++i)
        send(kSlotRegisters[i], s.values[i]);
}

void TEffectSlots::edit(int slot, Reg reg, std::uint32_t value)
{
    at(slot).set(reg, value);
    changed(slot);
    if (maySend())
        send(reg, value);
}

void TEffectSlots::store(Reg reg, std::uint32_t value)
{
    // Stored and mirrored to the presets, with nothing sent.
    at(m_current).set(reg, value);
    changed(m_current);
}

void TEffectSlots::editAndSend(Reg reg, std::uint32_t value)
{
    at(m_current).set(reg, value);
    changed(m_current);
    // Sends even when maySend() would refuse.
    send(reg, value);
}

void TEffectSlots::setHolding(bool pressed)
{
    EffectSlot &s = at(m_current);
    if (pressed) {
        // The duration is kept before holding replaces it, so release restores it.
        s.savedDuration = s.get(Reg::EFFDUR);
        edit(Reg::EFFDUR, kHolding);
    } else {
        edit(Reg::EFFDUR, s.savedDuration);
    }
}

void TEffectSlots::setOneToOne(bool horizontal, bool pressed)
{
    EffectSlot &s = at(m_current);
    const Reg reg = horizontal ? Reg::EFFPC : Reg::EFFPD;
    std::uint32_t &saved = horizontal ? s.savedMaskHSize : s.savedMaskVSize;
    if (pressed) {
        // The size is kept before 1:1 sets it to 0, so release restores it.
        saved = s.get(reg);
        edit(reg, 0);
    } else {
        edit(reg, saved);
    }
}

void TEffectSlots::saveMaskSizes()
{
    EffectSlot &s = at(m_current);
    s.savedMaskHSize = s.get(Reg::EFFPC);
    s.savedMaskVSize = s.get(Reg::EFFPD);
}

// --- operator actions -------------------------------------------------------------------

void TEffectSlots::select(int key)
{
    if (key < 1 || key > kKeyCount)
        return;
    m_current = key;
    // Only the memory index is sent. The slot's values are not resent.
    sendIndex(key);
}

bool TEffectSlots::loadUserKeyIfIdle(int key)
{
    // Refused while an effect runs (EFFON 1), so a running effect is not overwritten.
    if (key < kFirstUserKey || key > kKeyCount || m_driver.EFFON() == 1)
        return false;
    m_loaded = key;
    sendType(key);
    loadIntoDevice(key);
    return true;
}

bool TEffectSlots::typeChangeConcernsDevice(int key) const
{
    return key == m_current || std::uint32_t(key) == m_driver.EFFINDEX();
}

void TEffectSlots::sendTypeChange(int key)
{
    sendIndex(key);
    // A user key stops after its index, and its type is sent only when it is loaded.
    if (key >= kFirstUserKey)
        return;
    sendType(key);
    EffectSlot &s = at(key);
    if (s.type == kEffectTitle) {
        s.set(Reg::EFFPE, 128);  // the intensity of a title
    } else if (s.type == kEffectPip) {
        // A PiP starts with these four parameters zeroed in the slot before it is loaded.
        for (Reg r : {Reg::EFFPE, Reg::EFFPF, Reg::EFFPG, Reg::EFFPH})
            s.set(r, 0);
    }
    loadIntoDevice(key);
}

void TEffectSlots::requery()
{
    // Selects kApplicationMemory first, so the replies reach storeReport() filed under that
    // memory.
    send(Reg::EFFINDEX, kApplicationMemory);
    m_driver.SendCode(idx(Reg::EFFECT));
    for (Reg r : kSlotRegisters)
        m_driver.SendCode(idx(r));
}

std::optional<int> TEffectSlots::matchingUserKey() const
{
    for (int k = kFirstUserKey; k <= kKeyCount; ++k) {
        const EffectSlot &s = slot(k);
        if (s.type != m_driver.EFFECT())
            continue;
        bool equal = true;
        for (std::size_t i = 0; i < kSlotRegisters.size() && equal; ++i)
            equal = s.values[i] == m_driver.ReadVar(kSlotRegisters[i]);
        if (equal)
            return k;
    }
    return std::nullopt;
}

// --- device reports ----------------------------------------------------------------------

std::vector<NotificationHub::Subscription> TEffectSlots::follow(NotificationHub &hub)
{
    std::vector<NotificationHub::Subscription> subscriptions;
    subscriptions.push_back(
        hub.subscribe(Reg::EFFECT, [this](TVRK_610_d &, int) { effectReported(); }, NotifyRank::Mirror, "EffectSlots"));
    for (Reg r : kSlotRegisters)
        subscriptions.push_back(
            hub.subscribe(r, [this, r](TVRK_610_d &, int) { storeReport(r); }, NotifyRank::Mirror, "EffectSlots"));
    return subscriptions;
}

void TEffectSlots::storeReport(Reg reg)
{
    const std::uint32_t memory = m_driver.EFFINDEX();
    const std::uint32_t value = m_driver.ReadVar(reg);
    // Reports for memories below kApplicationMemory go to the slot of that number.
    // kApplicationMemory reports go to the current user slot, except EFFDUR and EFFOPT.
    if (memory < kApplicationMemory) {
        at(int(memory)).set(reg, value);
    } else if (memory == kApplicationMemory && reg != Reg::EFFDUR && reg != Reg::EFFOPT &&
               m_current >= kFirstUserKey) {
        // Memory 7 holds a user key's preset: only a user slot may take it, never
        // the mirror of a device memory 1..6 that happens to be current.
        at(m_current).set(reg, value);
        changed(m_current);
    }
    // Runs for every report, filed or not.
    refreshCurrentEffect();
}

void TEffectSlots::effectReported()
{
    refreshCurrentEffect();
    const std::uint32_t button = m_driver.EFFBTN();
    // A device key 1..6 also takes the reported type into its own slot.
    if (button >= 1 && button <= 6)
        at(int(button)).type = m_driver.EFFECT();
}

void TEffectSlots::refreshCurrentEffect()
{
    EffectSlot &s = at(kCurrentEffectSlot);
    s.type = m_driver.EFFECT();
    for (std::size_t i = 0; i < kSlotRegisters.size(); ++i)
        s.values[i] = m_driver.ReadVar(kSlotRegisters[i]);
}

}  // namespace varnel::control
