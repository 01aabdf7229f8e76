#pragma once
// The paced write queues of a double-logo framing control. A value of a
// coordinate with no write in flight goes out at once; later values wait here
// and the device's report of the write in flight releases the next one,
// jumping half-way towards the newest (the newest is always written last, and
// no entry twice). A report with no write in flight is not remembered, so it
// never releases a value later. Only the end of a drag writes without waiting
// (takeNewest). A queue holds at most 65 536 entries; when full, a new value
// overwrites the last entry, so a device that stops answering cannot run a
// queue past its end.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace varnel::logos {

inline constexpr int kQueueCapacity = 65536;

/// The queue of `N` coordinates written together (a position pair, or one
/// size): one count shared by the coordinates, a read position and a write in
/// flight for each.
template <std::size_t N>
class WriteQueue {
public:
    using Values = std::array<std::optional<int>, N>;

    WriteQueue();

    /// Nothing queued and no write of it awaiting a report.
    bool empty() const { return m_count == 0; }
    int count() const { return m_count; }
    /// A new value from the mouse, stored over the last entry when full.
    /// Returns it for each coordinate with no write in flight: write it now.
    Values push(const std::array<int, N> &v);
    /// The device reported coordinate `c`: its write in flight is answered.
    /// Returns the next value to write, if any is waiting.
    std::optional<int> answer(std::size_t c);
    /// The newest value of coordinate `c` when it has not been written yet;
    /// taking it leaves nothing more of `c` to write.
    std::optional<int> takeNewest(std::size_t c);
    /// Forgets everything queued and every write in flight.
    void clear();

private:
    int sendAt(std::size_t c, int entry);
    void emptyWhenIdle();

    std::array<std::vector<int>, N> m_values;
    int m_count = 0;
    std::array<int, N> m_read{};  ///< the first entry of each coordinate not yet written
    std::array<bool, N> m_inFlight{};
};

extern template class WriteQueue<1>;
extern template class WriteQueue<2>;

/// A position: horizontal (0) and vertical (1).
using PairQueue = WriteQueue<2>;
/// A size: one coordinate.
using SingleQueue = WriteQueue<1>;

}  // namespace varnel::logos
