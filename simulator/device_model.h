#pragma once
// The simulated device: its registers (with the per-channel and per-address
// copies), its picture memories and the behaviours an operator sees (switching
// delays, the TAKE effect, the T-bar, self-resetting commands, stores).
//
// The transitions, the picture memories (with their store) and the projector
// messages are classes of their own (transitions.h, picture_memories.h,
// projector_messages.h); the factory state and the register dump are in
// device_defaults.cpp and device_dump.cpp.
//
// Plain C++ without an event loop: time moves only when the owner calls
// advance(ms), so tests run a five-second effect in microseconds. Every link
// (TCP, UDP, serial) talks to the device through its own SimSession.

#include "faults.h"
#include "hex_record.h"
#include "picture_memories.h"
#include "projector_messages.h"
#include "sim_models.h"
#include "transitions.h"

#include "device/registers/register_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::sim {

class SimSession;

class DeviceModel {
public:
    static constexpr int kSwitchDelayMs = 300;         ///< new source → current source
    static constexpr int kStoreFlagDelayMs = 200;      ///< a setting changes → STORE 1
    static constexpr int kStoreFlagMs = 1000;          ///< STORE stays 1 this long after the last change
    static constexpr int kTbarStepMs = 100;            ///< TBAR is reported every 100 ms during an effect
    static constexpr int kEffectDurationUnitMs = 100;  ///< EFFDUR counts tenths of a second
    static constexpr std::uint32_t kTbarEnd = 255;     ///< TBARPO at the end of a transition by hand
    static constexpr int kEffectMemories = 8;          ///< effect memories 0..7 (EFFINDEX)
    static constexpr int kRawIdleMs = 10000;           ///< raw mode ends after this much silence
    /// New memory bits are reported this long after a picture arrives, when the
    /// peer has left raw mode again.
    static constexpr int kMemoryReportDelayMs = 200;

    // How long the self-resetting commands run before they report 0.
    static constexpr int kPresetMs = 300;         ///< PRESETM/PRESETP: an output's picture settings restored
    static constexpr int kAutoSetMs = 1500;       ///< AUTOSET: the input measured and the picture fitted
    static constexpr int kEdidStoreMs = 1000;     ///< EDIDSTORE: the display data written
    static constexpr int kQuickActionMs = 800;    ///< AUTOCADM/P, LANSTORE, LANRESET, ERAPOS
    static constexpr int kFactoryResetMs = 2000;  ///< FRESET: the factory settings restored and reported
    static constexpr int kAbortMs = 100;          ///< LABORT: the capture sequencer freed

    // How long a store or erase (LSTORE 1) takes: a base time, plus the flash
    // writes of the captured bytes (3 a pixel) for a store.
    static constexpr int kStoreBaseMs = 1000;             ///< an erase takes this, a store this and its writes
    static constexpr int kFlashChunkBytes = 65536;        ///< bytes written per chunk time below
    static constexpr int kFlashStillChunkMs = 2400;       ///< a chunk of a still logo or frame
    static constexpr int kFlashAnimatedChunkMs = 655350;  ///< a chunk of every frame of an animated logo
    static constexpr int kAnimatedPixelBlock = 384;       ///< animated frames are stored in blocks of this many pixels

    explicit DeviceModel(ModelProfile profile);
    ~DeviceModel();
    DeviceModel(const DeviceModel &) = delete;
    DeviceModel &operator=(const DeviceModel &) = delete;

    const ModelProfile &profile() const { return m_profile; }

    // --- time ----------------------------------------------------------------
    std::int64_t now() const { return m_now; }
    /// Moves the device's clock on, running every behaviour that falls due.
    void advance(std::int64_t ms);
    /// Runs `action` `delayMs` from now (actions due at the same time run in order).
    void schedule(std::int64_t delayMs, std::function<void()> action);

    // --- registers -------------------------------------------------------------
    /// The value the device reports for a register now (channel-indexed ones for
    /// PCHAN, or channel 1 when PCHAN is 0; octets and ports for PADIP, or the
    /// local address when PADIP is 0).
    std::uint32_t value(std::uint16_t index) const;
    std::uint32_t value(Reg r) const { return value(idx(r)); }
    std::uint32_t channelValue(std::uint16_t index, int channel) const;
    std::uint32_t octet(int address, int which) const { return m_octets[address - 1][which]; }
    std::uint32_t port(int address) const { return m_ports[address - 1]; }
    /// The report line of a register ("CN3" CR LF).
    std::string report(std::uint16_t index) const;
    std::string report(std::uint16_t index, std::uint32_t value) const;

    /// A command received by a session: a value and a code, or a code alone.
    void command(SimSession &from, std::optional<std::uint32_t> value, std::uint16_t index);
    /// The whole register dump that answers "1#".
    std::vector<std::string> dumpLines() const;

    /// The effect registers of an effect memory, in the order the device
    /// reports them after a selection: EFFECT, then the seventeen parameters.
    static const std::array<Reg, 18> kEffectRegisters;
    /// Value of effect register `r` kept in effect memory `memory` (0..7).
    std::uint32_t effectMemory(int memory, Reg r) const;

    /// A store or erase, once started, never ends (a targeted fault).
    void setStoreNeverEnds(bool on) { m_pictures.setStoreNeverEnds(on); }

    // --- picture memories ---------------------------------------------------
    const std::optional<StoredPicture> &memory(MemoryRef ref) const;
    bool memoryExists(MemoryRef ref) const;
    /// Puts a picture into a memory; the new memory bits are reported a moment later.
    void storePicture(MemoryRef ref, StoredPicture picture);
    /// Called for every picture received over a link (the CLI writes it to disk).
    std::function<void(MemoryRef, const StoredPicture &)> onPictureReceived;

    // --- sessions ---------------------------------------------------------
    void attach(SimSession *session);
    void detach(SimSession *session);
    /// Sends a line to every session that has a peer and is in register mode.
    void broadcast(const std::string &line);

private:
    // The parts of the device kept in classes of their own work on its registers.
    friend class SimTransitions;
    friend class PictureMemories;
    friend class ProjectorMessages;

    struct Pending {
        std::int64_t due;
        std::uint64_t seq;
        std::function<void()> action;
    };

    /// Registers that are one-shot commands rather than settings.
    static bool isAction(std::uint16_t index);
    void setDefaults();
    bool accepts(std::uint16_t index, std::uint32_t value) const;
    /// Stores an accepted value, returns true when a stored value changed.
    bool store(std::uint16_t index, std::uint32_t value);
    void set(Reg r, std::uint32_t v) { m_reg[idx(r)] = v; }
    std::uint32_t &reg(Reg r) { return m_reg[idx(r)]; }
    void setAndBroadcast(Reg r, std::uint32_t v);
    void afterWrite(std::uint16_t index, std::uint32_t value, bool changed);
    void settingChanged();
    void selectEffectMemory(std::uint32_t memory);
    std::size_t effectRegisterSlot(std::uint16_t index) const;
    void selfReset(Reg r, int delayMs, std::function<void()> effect = {});
    void updateCaptureSize(bool announce);
    void updateOutputSize(bool announce);
    void factoryReset();
    bool validSource(std::uint32_t source) const;

    ModelProfile m_profile;
    std::int64_t m_now = 0;
    std::uint64_t m_seq = 0;
    std::vector<Pending> m_pending;
    std::vector<SimSession *> m_sessions;

    std::array<std::uint32_t, kRegisterCount> m_reg{};
    std::array<std::array<std::uint32_t, kChannelCount>, kRegisterCount> m_channel{};
    std::array<std::array<std::uint32_t, 4>, 3> m_octets{};  ///< local, remote, gateway
    std::array<std::uint32_t, 3> m_ports{};

    ProjectorMessages m_messages{*this};
    PictureMemories m_pictures{*this};
    SimTransitions m_transitions{*this};

    // behaviour state
    std::uint64_t m_storeFlagGeneration = 0;
    /// EFFECT and the seventeen parameters of each effect memory 0..7.
    std::array<std::array<std::uint32_t, 18>, kEffectMemories> m_effectMemories{};
};

/// One link's conversation with the device: the command parser of register
/// mode and the device side of the picture transfer in raw mode.
class SimSession {
public:
    using Sink = std::function<void(std::string_view text, bool registerAnswer)>;

    static constexpr int kRegisterBaud = 9600;    ///< the serial line's rate in register mode
    static constexpr int kTransferBaud = 115200;  ///< the serial line's rate in raw mode

    SimSession(DeviceModel &device, Sink sink, double nakShare = 0.0, std::uint32_t seed = 1);
    /// With the link's faults: the NAK share and the targeted faults of a link
    /// (the device's own, storeNeverEnds, is set on the device).
    SimSession(DeviceModel &device, Sink sink, const FaultConfig &faults, std::uint32_t seed);
    ~SimSession();
    SimSession(const SimSession &) = delete;
    SimSession &operator=(const SimSession &) = delete;

    /// Text from the peer, in whatever pieces it arrives.
    void receive(std::string_view text);
    /// A new peer on this link: back to register mode, buffers cleared.
    void reset();
    /// Called from the output sink while a request is answered: the rest of
    /// what arrived with it is dropped unread (the peer does not read what it
    /// asked for). Outside `receive` it does nothing.
    void stopReading();
    /// Whether unsolicited reports go to this session (it has heard a peer).
    bool hasPeer() const { return m_hasPeer; }
    void setHasPeer(bool on) { m_hasPeer = on; }

    bool rawMode() const { return m_raw; }
    /// The line rate the device uses now: faster during a transfer.
    int baudRate() const { return m_raw ? kTransferBaud : kRegisterBaud; }

    /// Output of the device to this link's peer.
    void answer(std::string_view text, bool registerAnswer = true) { m_sink(text, registerAnswer); }
    /// Driven by the device's clock.
    void tick(std::int64_t nowMs);

    const FaultConfig &faults() const { return m_faults; }
    /// Whether the answer to this write of register `index` is to be left out:
    /// true once, for the first write of the register the faults name.
    bool takeUnansweredWrite(std::uint16_t index);

private:
    void parseCommands();
    void parseRaw();
    void enterRaw(bool answer);
    void leaveRaw();
    void handleRecord(std::string_view text);
    void handleReply(bool ack);
    void ack() { answer(".1\r", false); }
    void nak() { answer(".0\r", false); }
    void sendRetrievalGroup();

    DeviceModel &m_device;
    Sink m_sink;
    FaultConfig m_faults;
    std::uint32_t m_rngState;
    bool m_unansweredWriteDone = false;
    bool m_hasPeer = false;
    std::string m_buffer;
    bool m_receiving = false;
    bool m_stopReading = false;

    // raw mode (picture transfer)
    bool m_raw = false;
    std::int64_t m_lastRawInput = 0;
    enum class Step { Header, Size, Frames, Begin, Data, RetrSize, RetrFrames, RetrData, Done };
    Step m_step = Step::Header;
    MemoryRef m_target;
    bool m_keyed = false;
    StoredPicture m_picture;
    std::size_t m_cursor = 0;  ///< pixels placed so far
    std::array<std::vector<std::uint8_t>, 3> m_component;
    std::array<bool, 3> m_haveComponent{};
    std::vector<std::uint8_t> m_previousGroup;  ///< R G B per pixel
    int m_retrComponent = 0;                    ///< next component of the current retrieval group
    int m_recordNumber = 0;                     ///< of the last record of this transfer, from 1
    std::optional<HexRecord> m_lastRecord;      ///< the record before, to tell a retry

    bool nakByFault();
};

}  // namespace varnel::sim
