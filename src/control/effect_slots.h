#pragma once
// TEffectSlots: the application's copy of the effect presets, the "effect slots".
//
// Fourteen slots: 1..6 mirror the device's effect memories 1..6 (keys 1..6),
// 7..12 are held by the application (keys 7..12) and share the device's single
// memory 7, 0 mirrors device memory 0 and 13 copies the device's current effect.
// The model decides what an edit sends (the slot-send rule), loads a slot into
// the device in its fixed order, stores each device report where it belongs and
// finds the user key that matches the device after a full query.
//
// Plain C++: it reads and writes the driver and hears reports through the
// notification hub. The operator actions press keys on it; the effect keys and
// the effects panel sit around it.

#include "core/settings/settings_file.h"
#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_hub.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::control {

/// Effect types: register EFFECT and the tags of the effect menu.
enum EffectType : std::uint32_t { kEffectCut = 0, kEffectFade = 1, kEffectTitle = 2, kEffectPip = 3 };
inline constexpr int kEffectTypeCount = 4;

/// "Cut", "Fade", "Title", "PiP"; "" for any other value.
const char *effectCaption(std::uint32_t type);
/// Every type but Cut has a duration.
inline bool hasDuration(std::uint32_t type) { return type != kEffectCut; }
/// Whether opening or closing animation `value` (0 cut, 1 fade) is offered for
/// `type`: Cut offers only 0, Fade only 1, Title and PiP both.
bool animationOffered(std::uint32_t type, std::uint32_t value);
/// The animation used when a slot holds one its type does not offer.
inline std::uint32_t fallbackAnimation(std::uint32_t type) { return type == kEffectFade ? 1 : 0; }

/// The seventeen registers of a slot, in the order a slot is loaded into the device.
inline constexpr std::array<Reg, 17> kSlotRegisters{
    Reg::EFFDUR, Reg::EFFPA, Reg::EFFPB,   Reg::EFFPC,     Reg::EFFPD,    Reg::EFFPE,     Reg::EFFPF,    Reg::EFFPG, Reg::EFFPH,
    Reg::EFFPI,  Reg::EFFPJ, Reg::EFFOPT, Reg::EFFOPEN, Reg::EFFOPNDUR, Reg::EFFCLOSE, Reg::EFFCLSDUR, Reg::EFFNOSCAL,
};
/// Position of `reg` in kSlotRegisters, if it is a slot register.
std::optional<std::size_t> slotField(Reg reg);

/// One effect preset: the type, the seventeen register values, and what the
/// holding and 1:1 buttons put aside.
struct EffectSlot {
    std::uint32_t type = kEffectCut;
    std::array<std::uint32_t, kSlotRegisters.size()> values{};
    std::uint32_t savedDuration = 0;
    std::uint32_t savedMaskHSize = 0;  ///< EFFPC before 1:1
    std::uint32_t savedMaskVSize = 0;  ///< EFFPD before 1:1

    /// Value of a slot register (0 for any other register).
    std::uint32_t get(Reg reg) const;
    void set(Reg reg, std::uint32_t value);

    /// The start-up preset: Cut, 2 s, positions 128, PiP sizes 255, opening and
    /// closing durations 1 s, the rest 0.
    static EffectSlot defaults();
    static EffectSlot fromPreset(const app::EffectPreset &preset);
    app::EffectPreset toPreset() const;

    bool operator==(const EffectSlot &) const = default;
};

class TEffectSlots {
public:
    static constexpr int kSlotCount = 14;
    static constexpr int kCurrentEffectSlot = 13;  ///< copy of the device's current effect
    static constexpr int kKeyCount = 12;
    static constexpr int kFirstUserKey = 7;  ///< keys 7..12 are held by the application
    static constexpr std::uint32_t kApplicationMemory = 7;
    static constexpr std::uint32_t kHolding = 255;  ///< a duration that holds until the next TAKE

    explicit TEffectSlots(TVRK_610_d &driver);

    // --- start-up and the settings file ---------------------------------------------
    /// Slots 1..13 take the start-up preset and slot 1 becomes current; the
    /// current slot is also sent (it reaches the device only on a link that is up).
    void resetDefaults();
    /// Slots 7..12 take the settings file's presets of keys 7..12.
    void loadPresets(const std::array<app::EffectPreset, app::kUserEffectKeyCount> &presets);
    std::array<app::EffectPreset, app::kUserEffectKeyCount> presets() const;
    /// Keeps `target` equal to presets() from now on (the settings written at shutdown).
    void keepPresetsIn(std::array<app::EffectPreset, app::kUserEffectKeyCount> *target);

    // --- the slots -------------------------------------------------------------------
    const EffectSlot &slot(int n) const { return m_slots.at(std::size_t(n)); }
    /// The slot the effects panel edits (a key 1..12).
    int currentSlot() const { return m_current; }
    /// The user key (7..12) last loaded into device memory 7; 0 while none was.
    int loadedSlot() const { return m_loaded; }
    std::uint32_t keyType(int key) const { return slot(key).type; }
    void setKeyType(int key, std::uint32_t type);
    /// The active key: key EFFBTN when it is 1..6, else the loaded slot's key; 0 for none.
    int activeKey() const;

    // --- what is sent -------------------------------------------------------------------
    /// An edit of the current slot is sent unless the device runs an effect from
    /// memory 7 (EFFBTN 7, EFFON 1), memory 7 is the one edited (EFFINDEX 7) and
    /// the current slot is not the one loaded there.
    bool maySend() const;
    /// The device memory of a slot: the slot number below 7, else 7.
    static std::uint32_t deviceMemory(int slot) { return slot < kFirstUserKey ? std::uint32_t(slot) : kApplicationMemory; }
    void sendIndex(int slot);
    void sendType(int slot);
    /// Sends the seventeen slot registers in load order.
    void loadIntoDevice(int slot);
    /// Stores `value` into the current slot and sends it when maySend().
    void edit(Reg reg, std::uint32_t value) { edit(m_current, reg, value); }
    /// The same for slot `slot` (the slot the panel shows).
    void edit(int slot, Reg reg, std::uint32_t value);
    /// Stores `value` into the current slot without sending.
    void store(Reg reg, std::uint32_t value);
    /// Stores `value` into the current slot and sends it whatever the rule says
    /// (the intensity of a title effect).
    void editAndSend(Reg reg, std::uint32_t value);
    /// Holding pressed (duration put aside, 255 sent) or released (restored).
    void setHolding(bool pressed);
    /// A 1:1 button pressed (size put aside, 0 sent) or released (restored).
    void setOneToOne(bool horizontal, bool pressed);
    /// Puts both mask sizes aside (the size link pressed).
    void saveMaskSizes();

    // --- operator actions (the parts without a window) ------------------------------------
    /// A key is selected: it becomes the current slot and its device memory is sent.
    void select(int key);
    /// A user key selected while no effect runs becomes the loaded slot: its type
    /// and its seventeen registers are sent. Returns whether it was loaded.
    bool loadUserKeyIfIdle(int key);
    /// Whether a type change of `key` concerns the device now: the key is the
    /// current slot or the memory being edited.
    bool typeChangeConcernsDevice(int key) const;
    /// Sends a type change of `key`: its memory, and for keys 1..6 the type, the
    /// type's defaults and the whole slot.
    void sendTypeChange(int key);
    /// After a full query while memory 7 is active: "7EI", then EFFECT and the
    /// seventeen slot registers asked for by their codes alone.
    void requery();
    /// The first user key (7..12) whose preset equals the device's current effect.
    std::optional<int> matchingUserKey() const;
    /// The key becomes the loaded slot (the match after a full query).
    void setLoadedSlot(int key) { m_loaded = key; }

    // --- device reports --------------------------------------------------------------------
    /// Hears EFFECT and the slot registers before any window (NotifyRank::Mirror).
    [[nodiscard]] std::vector<NotificationHub::Subscription> follow(NotificationHub &hub);
    /// A slot register was reported: stored in slot EFFINDEX (0..6), or in the
    /// current user slot when EFFINDEX is 7 (not EFFDUR or EFFOPT); slot 13 follows.
    void storeReport(Reg reg);
    /// EFFECT was reported: slot 13 follows, and key EFFBTN (1..6) takes the type.
    void effectReported();
    /// Slot 13 takes the device's current effect.
    void refreshCurrentEffect();

private:
    EffectSlot &at(int n) { return m_slots.at(std::size_t(n)); }
    void changed(int n);
    void send(Reg reg, std::uint32_t value);

    TVRK_610_d &m_driver;
    std::array<EffectSlot, kSlotCount> m_slots{};
    int m_current = 1;
    int m_loaded = 0;
    std::array<app::EffectPreset, app::kUserEffectKeyCount> *m_presetTarget = nullptr;
};

}  // namespace varnel::control
