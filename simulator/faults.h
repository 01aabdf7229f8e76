#pragma once
// Faults the simulator can be told to show, for the reliability tests: added
// latency, answers cut into pieces, dropped answers, garbage lines, refused
// transfer records, a device that goes silent or hangs up after a while.
// All randomness comes from a seeded generator, so a run can be repeated.
// Besides those shares, targeted faults strike one named place of the
// conversation the same way every run: the first write of a register left
// unanswered, a store that never ends, one transfer record always refused, a
// dump that stops after so many lines, one transfer record left unanswered.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::sim {

struct FaultConfig {
    int latencyMs = 0;          ///< every answer leaves this much later
    bool split = false;         ///< answers leave in random pieces, a few ms apart
    double dropShare = 0.0;     ///< share of register answers (lines) never sent
    double garbageShare = 0.0;  ///< share of register answers preceded by a garbage line
    double nakShare = 0.0;      ///< share of valid transfer records answered ".0"
    int silentAfterS = -1;      ///< the link stops answering this long after a peer appears
    int closeAfterS = -1;       ///< the link hangs up this long after a peer appears
    std::uint32_t seed = 1;

    // --- targeted faults (no randomness) ---------------------------------------
    /// The first write (a value and a code) of this register on a link gets no
    /// answer; the value is taken all the same and whatever the device reports
    /// because of it is sent. Later writes and reads are answered. Once per link,
    /// however many peers come and go.
    std::optional<std::uint16_t> unansweredFirstWrite;
    /// A store or erase started by LSTORE 1 never ends: LSTORE stays 1 (an
    /// abort does not end it, a write of 0 is refused) and no memory changes.
    bool storeNeverEnds = false;
    /// Record `refuseRecord` (counted from 1 after "6LM", whatever its type) of
    /// every transfer is answered ".0" and not applied. A record identical to
    /// the one before it is a retry and keeps its number, so every retry is
    /// refused too. 0: no record is refused.
    int refuseRecord = 0;
    /// Record `unansweredRecord` (numbered as for refuseRecord) of every transfer
    /// gets no answer and is not applied, its retries neither: the device falls
    /// silent in the middle of the transfer. The next different record (the
    /// sender's abort) is handled as usual.
    /// 0: every record is answered.
    int unansweredRecord = 0;
    /// Every dump ("1#") stops after "#1" and this many register lines: no more
    /// lines and no "#0". Other requests are answered as usual, before and
    /// after. Negative: dumps are complete.
    int stopDumpAfter = -1;

    bool any() const
    {
        return latencyMs > 0 || split || dropShare > 0 || garbageShare > 0 || nakShare > 0 || silentAfterS >= 0 ||
               closeAfterS >= 0 || unansweredFirstWrite || storeNeverEnds || refuseRecord > 0 || unansweredRecord > 0 ||
               stopDumpAfter >= 0;
    }
};

/// The register a fault names: its command code ("CN", case-sensitive) or its
/// mnemonic ("ICHNM"). Nothing when neither matches.
std::optional<std::uint16_t> registerNamed(std::string_view nameOrCode);

/// A garbage line: text no register answers with, ended by CR LF.
std::string garbageLine(std::mt19937 &rng);

/// Shapes the output of one link according to the fault configuration. The
/// link submits each answer line (or raw reply) as it is produced and writes
/// the pieces `takeDue` hands back; time is whatever clock the caller uses.
class FaultShaper {
public:
    FaultShaper(const FaultConfig &config, std::uint32_t seedOffset);

    /// A new peer: forgets queued output and restarts the silent/close clocks.
    void reset(std::int64_t nowMs);
    /// `registerAnswer` is false for transfer replies and records, which are
    /// never dropped nor mixed with garbage. `destination` is the link's own
    /// tag for where the text goes (the UDP link's peer). Nothing is taken
    /// once the link has gone silent.
    void submit(std::string_view text, bool registerAnswer, std::int64_t nowMs, std::uint32_t destination = 0);
    /// The pieces due by now, in order; each is meant as one write. With
    /// `destinations`, the destination of each piece is appended to it.
    std::vector<std::string> takeDue(std::int64_t nowMs, std::vector<std::uint32_t> *destinations = nullptr);
    bool pending() const { return !m_queue.empty(); }
    /// Bytes submitted and not yet taken.
    std::size_t queuedBytes() const { return m_queuedBytes; }

    bool silent(std::int64_t nowMs) const;
    bool closeDue(std::int64_t nowMs) const;

    std::mt19937 &rng() { return m_rng; }

private:
    struct Piece {
        std::int64_t due;
        std::string text;
        std::uint32_t destination;
    };
    void enqueue(std::string text, std::int64_t due);
    std::uint32_t m_destination = 0;  ///< of the text being submitted

    static constexpr int kSplitGapMinMs = 3;   ///< shortest pause between two pieces of a split answer
    static constexpr int kSplitGapMaxMs = 15;  ///< longest pause between two pieces
    static constexpr int kSplitMaxPieces = 4;  ///< a split answer leaves in 2 to this many pieces

    FaultConfig m_config;
    std::mt19937 m_rng;
    std::deque<Piece> m_queue;
    std::size_t m_queuedBytes = 0;
    std::int64_t m_lastDue = 0;
    std::int64_t m_peerSince = 0;
};

}  // namespace varnel::sim
