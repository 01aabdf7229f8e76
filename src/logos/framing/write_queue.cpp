#include "logos/framing/write_queue.h"

namespace varnel::logos {

PairQueue::PairQueue()
{
    // Allocated once: a drag never allocates.
    for (auto &v : m_values)
        v.assign(kQueueCapacity, 0);
}

void PairQueue::start(int a, int b)
{
    m_values[0][0] = a;
    m_values[1][0] = b;
    m_count = 1;
    m_read = {0, 0};
}

void PairQueue::append(int a, int b)
{
    const int at = m_count < kQueueCapacity ? m_count++ : kQueueCapacity - 1;
    m_values[0][std::size_t(at)] = a;
    m_values[1][std::size_t(at)] = b;
}

std::array<std::optional<int>, 2> PairQueue::release()
{
    std::array<std::optional<int>, 2> out;
    const int c = m_count;
    if (c == 0)
        return out;
    if (m_read[0] >= c && m_read[1] >= c)
        m_count = 0;
    for (int k = 0; k < 2; ++k) {
        int &r = m_read[std::size_t(k)];
        if (!m_marks[std::size_t(k)] || r >= c)
            continue;
        out[std::size_t(k)] = m_values[std::size_t(k)][std::size_t(r)];
        r += (c - r + 1) / 2;
        m_marks[std::size_t(k)] = false;
    }
    return out;
}

void PairQueue::clear()
{
    m_count = 0;
    m_read = {0, 0};
    m_marks = {false, false};
}

SingleQueue::SingleQueue() { m_values.assign(kQueueCapacity, 0); }

void SingleQueue::start(int v)
{
    m_values[0] = v;
    m_count = 1;
    m_read = 0;
}

void SingleQueue::append(int v)
{
    const int at = m_count < kQueueCapacity ? m_count++ : kQueueCapacity - 1;
    m_values[std::size_t(at)] = v;
}

std::optional<int> SingleQueue::release()
{
    const int c = m_count;
    if (c == 0)
        return std::nullopt;
    if (m_read >= c)
        m_count = 0;
    if (!m_mark || m_read >= c)
        return std::nullopt;
    m_mark = false;
    return m_values[std::size_t(m_read++)];
}

void SingleQueue::clear()
{
    m_count = 0;
    m_read = 0;
    m_mark = false;
}

}  // namespace varnel::logos
