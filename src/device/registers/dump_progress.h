#pragma once
// DumpProgress: how far the device's full dump ("#1" ... "#0") has come, read
// from the lines the device sends. It counts the distinct registers reported
// since "#1" (the per-channel and per-address registers come several times and
// count once) out of those a dump holds, and calls the dump stalled when
// nothing of it has arrived for kStallAfter.
//
// Plain C++: the lines and the time come in as arguments.

#include "device/registers/register_table.h"

#include <array>
#include <chrono>
#include <string_view>

namespace varnel {

class DumpProgress {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// Within a dump the lines follow each other by milliseconds (a line is
    /// about 8 ms at 9600 baud). After 2000 ms of silence the driver polls, and
    /// it declares a device that leaves the poll unanswered lost some 4 s after
    /// its last line: a silent device is called stalled before that, and a
    /// device that answers the polls but never ends its dump is called stalled
    /// too.
    static constexpr std::chrono::milliseconds kStallAfter{3000};

    enum class State {
        Idle,     ///< no dump runs
        Reading,  ///< "#1" came and the lines keep coming
        Stalled,  ///< nothing of the dump for kStallAfter, and no "#0"
    };

    /// Whether a dump reports register `index`: every register but the two
    /// controller markers, which the device never answers, and queryall, whose
    /// reports bracket the dump. The device reports the same set whatever its model.
    static bool inDump(std::uint16_t index);
    /// How many registers a dump reports.
    static int total();

    /// One line from the device, without its CR LF. "#1" starts a dump (again),
    /// "#0" ends it; lines no register answers with are ignored. A DEV report
    /// counts when it is new but does not show that the dump moves on: it is
    /// also the answer to the driver's polls.
    void lineArrived(std::string_view line, TimePoint now);
    /// The time has come to `now`: a dump that has sent nothing for kStallAfter
    /// is stalled. A stalled dump reads on when a line of it arrives.
    void tick(TimePoint now);
    /// The device was lost: the dump will not go on.
    void abandon() { m_state = State::Idle; }

    State state() const { return m_state; }
    bool running() const { return m_state != State::Idle; }
    /// Distinct registers of the dump reported since "#1".
    int arrived() const { return m_arrived; }
    int missing() const { return total() - m_arrived; }

private:
    State m_state = State::Idle;
    std::array<bool, kRegisterCount> m_seen{};
    int m_arrived = 0;
    TimePoint m_lastLineAt{};
};

}  // namespace varnel
