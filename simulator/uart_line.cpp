/*
 * Times a byte stream on one UART direction: push queues each write as a run that starts when the
 * line is free, take hands over the bytes whose last bit has passed, and nextDue tells when the
 * next burst will be ready. m_free, m_runs, m_offset and m_queued are shared by all four, and
 * every byte time is counted from its run's start.
 */
#include "uart_line.h"

#include <algorithm>

namespace varnel::sim {

namespace {
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
}  // namespace

std::int64_t lineTimeNs(std::int64_t count, int baud)
{
    // Rounds up so a byte is never due before its last bit: 1 byte at 9600 baud is 10e9 / 9600 =
    // 1041666.67, so 1041667 ns.
    return (count * kBitsPerByte * kNsPerSecond + baud - 1) / baud;
}

void UartLine::push(std::string_view bytes, std::int64_t startNs, int baud)
{
    if (bytes.empty() || baud <= 0)
        return;
    // A write made while the line is still busy waits behind the earlier runs.
    const std::int64_t start = std::max(startNs, m_free);
    m_runs.push_back({std::string(bytes), start, baud});
    m_free = start + lineTimeNs(std::int64_t(bytes.size()), baud);
    m_queued += bytes.size();
}

std::string UartLine::take(std::int64_t nowNs, std::int64_t *lastThroughNs)
{
    std::string out;
    while (!m_runs.empty()) {
        const Run &run = m_runs.front();
        // Only the front run can be partly taken; later runs start after it ends, so none of them
        // is through before it.
        const std::size_t through = throughBy(run, nowNs);
        if (through > m_offset) {
            out.append(run.bytes, m_offset, through - m_offset);
            m_queued -= through - m_offset;
            m_offset = through;
            if (lastThroughNs)
                *lastThroughNs = run.start + lineTimeNs(std::int64_t(through), run.baud);
        }
        // Stops at a run still under way; a finished run is dropped and the offset starts again at
        // its successor.
        if (m_offset < run.bytes.size())
            break;
        m_runs.pop_front();
        m_offset = 0;
    }
    return out;
}

std::optional<std::int64_t> UartLine::nextDue() const
{
    if (m_runs.empty())
        return std::nullopt;
    const Run &run = m_runs.front();
    // Counts from the run's start, not from the last take, so the burst ends at most kBurst bytes
    // past what was already taken.
    return run.start + lineTimeNs(std::int64_t(std::min(m_offset + kBurst, run.bytes.size())), run.baud);
}

void UartLine::clear()
{
    // m_free is left as it is, so a later push still waits for the forgotten bytes' line time.
    m_runs.clear();
    m_offset = 0;
    m_queued = 0;
}

std::size_t UartLine::throughBy(const Run &run, std::int64_t nowNs)
{
    const std::int64_t elapsed = nowNs - run.start;
    if (elapsed <= 0)
        return 0;
    // Whole-run case taken first, so rounding in the division below cannot leave the last byte
    // behind.
    if (elapsed >= lineTimeNs(std::int64_t(run.bytes.size()), run.baud))
        return run.bytes.size();
    // byte i (from 1) is through once i * 10 bits have passed: i * 10 * 1e9 / baud <= elapsed
    return std::size_t(elapsed * run.baud / (kBitsPerByte * kNsPerSecond));
}

}  // namespace varnel::sim
