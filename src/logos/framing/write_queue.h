#pragma once
// The paced write queues of a double-logo framing control. The first value of a
// drag goes out at once; later values wait here and each report of the device
// releases one: positions jump half-way towards the newest entry (the newest is
// always released last), sizes are released in order. A queue holds at most
// 65 536 entries; when full, a new value overwrites the last entry, so a device
// that stops answering cannot run a queue past its end.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::logos {

inline constexpr int kQueueCapacity = 65536;

/// A position queue: two coordinates sharing one count, each with its own read
/// position and report mark.
class PairQueue {
public:
    PairQueue();

    bool empty() const { return m_count == 0; }
    int count() const { return m_count; }
    /// A new queue whose entry 0 is (a, b); read positions start at 0.
    void start(int a, int b);
    /// Appends (a, b), or overwrites the last entry when full.
    void append(int a, int b);
    /// A report of coordinate `c` (0 or 1) reached the control.
    void mark(int c) { m_marks[c] = true; }
    /// Runs after every report: empties the queue once both coordinates have
    /// released everything, then releases one value per marked coordinate.
    std::array<std::optional<int>, 2> release();
    /// Forgets everything queued and every mark.
    void clear();

private:
    std::array<std::vector<int>, 2> m_values;
    int m_count = 0;
    std::array<int, 2> m_read{};
    std::array<bool, 2> m_marks{};
};

/// A size queue: one coordinate, released entry by entry.
class SingleQueue {
public:
    SingleQueue();

    bool empty() const { return m_count == 0; }
    int count() const { return m_count; }
    void start(int v);
    void append(int v);
    void mark() { m_mark = true; }
    std::optional<int> release();
    void clear();

private:
    std::vector<int> m_values;
    int m_count = 0;
    int m_read = 0;
    bool m_mark = false;
};

}  // namespace varnel::logos
