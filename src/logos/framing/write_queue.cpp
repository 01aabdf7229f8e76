/*
 * Implements the paced write queue. push stores one shared entry for all coordinates and sends it
 * at once where nothing is in flight. answer releases the entry half-way between the first
 * unwritten entry and the newest, and takeNewest sends the newest directly. Once every coordinate
 * is idle and caught up, the queue empties itself.
 */
#include "logos/framing/write_queue.h"

#include <algorithm>

namespace varnel::logos {

template <std::size_t N>
WriteQueue<N>::WriteQueue() = default;

template <std::size_t N>
typename WriteQueue<N>::Values WriteQueue<N>::push(const std::array<int, N> &v)
{
    int at = m_count;
    if (m_count < kQueueCapacity) {
        ++m_count;
    } else {
        // The last slot is overwritten, and read positions beyond it are pulled back so that it is
        // written again.
        at = kQueueCapacity - 1;
        // The last entry changes: a coordinate that has written it writes it again.
        for (int &r : m_read)
            r = std::min(r, at);
    }
    // Allocated by the first push of a run, once: a later drag never allocates,
    // and a control nobody drags holds nothing.
    if (m_values[0].empty())
        for (auto &values : m_values)
            values.assign(kQueueCapacity, 0);
    Values out;
    for (std::size_t c = 0; c < N; ++c) {
        m_values[c][std::size_t(at)] = v[c];
        if (!m_inFlight[c])
            out[c] = sendAt(c, at);
    }
    return out;
}

template <std::size_t N>
std::optional<int> WriteQueue<N>::answer(std::size_t c)
{
    if (!m_inFlight[c])
        return std::nullopt;
    m_inFlight[c] = false;
    const int waiting = m_count - m_read[c];
    // For example, with read 2 and count 10, 8 entries wait and entry 6 goes out. The following
    // answers send entries 8 and 9, the newest, and then an answer with nothing waiting clears the
    // queue.
    if (waiting > 0)
        return sendAt(c, m_read[c] + waiting / 2);
    emptyWhenIdle();
    return std::nullopt;
}

template <std::size_t N>
std::optional<int> WriteQueue<N>::takeNewest(std::size_t c)
{
    if (m_read[c] >= m_count)
        return std::nullopt;
    return sendAt(c, m_count - 1);
}

template <std::size_t N>
void WriteQueue<N>::clear()
{
    m_count = 0;
    m_read = {};
    m_inFlight = {};
}

template <std::size_t N>
int WriteQueue<N>::sendAt(std::size_t c, int entry)
{
    // Reading past the sent entry means no entry is ever sent twice.
    m_read[c] = entry + 1;
    m_inFlight[c] = true;
    return m_values[c][std::size_t(entry)];
}

template <std::size_t N>
void WriteQueue<N>::emptyWhenIdle()
{
    for (std::size_t c = 0; c < N; ++c)
        if (m_inFlight[c] || m_read[c] < m_count)
            return;
    clear();
}

// These are the only two instantiations, matching the extern declarations in the header.
template class WriteQueue<1>;
template class WriteQueue<2>;

}  // namespace varnel::logos
