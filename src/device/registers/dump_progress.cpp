/*
 * Follows a device dump by passing each line through matchLine. A queryall report of 1 clears the
 * seen set and count and starts Reading, and 0 returns to Idle. Any other matched line of a
 * running dump marks its register seen once. tick turns Reading into Stalled once no non-DEV line
 * has come for kStallAfter, and a later line sets Reading again.
 */
#include "device/registers/dump_progress.h"

#include "device/registers/response_matcher.h"

namespace varnel {

bool DumpProgress::inDump(std::uint16_t index)
{
    const Reg r = static_cast<Reg>(index);
    return index < kRegisterCount && r != Reg::AMX && r != Reg::XCR && r != Reg::queryall;
}

int DumpProgress::total()
{
    // Counted once, on the first call, then kept.
    static const int count = [] {
        int n = 0;
        for (int i = 0; i < kRegisterCount; ++i)
            n += inDump(static_cast<std::uint16_t>(i));
        return n;
    }();
    return count;
}

void DumpProgress::lineArrived(std::string_view line, TimePoint now)
{
    const auto match = matchLine(line);
    if (!match)
        return;
    if (match->index == idx(Reg::queryall)) {
        if (match->value == 1) {
            m_state = State::Reading;
            m_seen.fill(false);
            m_arrived = 0;
            m_lastLineAt = now;
        } else if (match->value == 0) {
            m_state = State::Idle;
        }
        return;
    }
    if (!running())
        return;
    if (match->index != idx(Reg::DEV)) {
        m_state = State::Reading;
        m_lastLineAt = now;
    }
    if (inDump(match->index) && !m_seen[match->index]) {
        m_seen[match->index] = true;
        ++m_arrived;
    }
}

void DumpProgress::tick(TimePoint now)
{
    if (m_state == State::Reading && now - m_lastLineAt >= kStallAfter)
        m_state = State::Stalled;
}

}  // namespace varnel
