// The paced write queues of the double-logo framing control on their own: what
// a value from the mouse writes at once, what each report of the device
// releases, that no entry is written twice and the newest always last, the
// release's newest value, and the bound at the end of the arrays.
#include "logos/framing/write_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace varnel::logos;

namespace {

/// Pushes `entries` positions (h = index, v = 1000 + index) with no report in
/// between, then answers both coordinates in turn until nothing more is
/// written; returns the horizontal values written, the first push's included.
std::vector<int> drainedBacklog(PairQueue &q, int entries)
{
    std::vector<int> written;
    for (int i = 0; i < entries; ++i)
        if (const auto now = q.push({i, 1000 + i}); now[0])
            written.push_back(*now[0]);
    for (int report = 0; report < 64; ++report) {
        if (const auto next = q.answer(0))
            written.push_back(*next);
        q.answer(1);
    }
    return written;
}

}  // namespace

TEST(WriteQueues, BacklogJumpsHalfWayNewestLastNoEntryTwice)
{
    struct Case { int entries; std::vector<int> written; };
    const Case cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2}},
        {5, {0, 3, 4}},
        {9, {0, 5, 7, 8}},
    };
    for (const Case &c : cases) {
        PairQueue q;
        EXPECT_EQ(drainedBacklog(q, c.entries), c.written) << c.entries;
        EXPECT_TRUE(q.empty()) << c.entries;
        // Nothing is in flight any more: the next value goes out at once.
        const auto now = q.push({50, 60});
        EXPECT_EQ(now[0], 50) << c.entries;
        EXPECT_EQ(now[1], 60) << c.entries;
    }
}

TEST(WriteQueues, NeverMoreWritesThanValuesWhateverTheReportRate)
{
    // Reports arrive after every `every`-th value, for either coordinate or
    // both; the queue may skip values but never writes one twice, never writes
    // an older one after a newer one, and always ends on the newest.
    constexpr int kValues = 40;
    for (int every = 1; every <= 8; ++every) {
        for (int which = 0; which < 3; ++which) {
            PairQueue q;
            std::array<std::vector<int>, 2> written;
            auto take = [&](std::size_t c, std::optional<int> v) {
                if (v)
                    written[c].push_back(*v);
            };
            auto report = [&](std::size_t c) { take(c, q.answer(c)); };
            for (int i = 0; i < kValues; ++i) {
                const auto now = q.push({i, i});
                take(0, now[0]);
                take(1, now[1]);
                if ((i + 1) % every == 0) {
                    if (which != 1)
                        report(0);
                    if (which != 0)
                        report(1);
                }
            }
            for (int r = 0; r < 2 * kValues; ++r) {
                report(0);
                report(1);
            }
            for (std::size_t c = 0; c < 2; ++c) {
                const std::vector<int> &w = written[c];
                SCOPED_TRACE(testing::Message()
                             << "every " << every << ", reports of " << which << ", coordinate " << c);
                ASSERT_FALSE(w.empty());
                EXPECT_LE(w.size(), std::size_t(kValues));
                EXPECT_TRUE(std::is_sorted(w.begin(), w.end()) && std::adjacent_find(w.begin(), w.end()) == w.end());
                EXPECT_EQ(w.back(), kValues - 1);
            }
            EXPECT_TRUE(q.empty());
        }
    }
}

TEST(WriteQueues, ReportWithNothingInFlightIsForgotten)
{
    PairQueue q;
    // A report from before the drag, then one more than the writes asked for.
    EXPECT_FALSE(q.answer(1).has_value());
    const auto first = q.push({5, 6});
    EXPECT_EQ(first[0], 5);
    EXPECT_EQ(first[1], 6);
    EXPECT_FALSE(q.answer(0).has_value());
    EXPECT_FALSE(q.answer(0).has_value());
    // The horizontal write is answered, the vertical one is not: only the
    // horizontal value of the next move goes out at once.
    const auto second = q.push({7, 8});
    EXPECT_EQ(second[0], 7);
    EXPECT_FALSE(second[1].has_value());
    EXPECT_EQ(q.answer(1), 8);
    EXPECT_FALSE(q.answer(0).has_value());
    EXPECT_FALSE(q.empty());  // 8 still awaits its report
    EXPECT_FALSE(q.answer(1).has_value());
    EXPECT_TRUE(q.empty());
}

TEST(WriteQueues, SizeWrittenOnceAndTheNextOnTheReport)
{
    SingleQueue q;
    EXPECT_EQ(q.push({40})[0], 40);
    EXPECT_FALSE(q.push({45})[0].has_value());
    EXPECT_FALSE(q.push({50})[0].has_value());
    EXPECT_EQ(q.answer(0), 50);
    EXPECT_FALSE(q.answer(0).has_value());
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.push({55})[0], 55);
}

TEST(WriteQueues, TakeNewestLeavesNothingOfThatCoordinate)
{
    PairQueue q;
    q.push({1, 1});
    q.push({2, 2});
    q.push({3, 3});
    EXPECT_EQ(q.takeNewest(0), 3);
    EXPECT_FALSE(q.takeNewest(0).has_value());
    // Two writes of it in flight: neither report releases anything.
    EXPECT_FALSE(q.answer(0).has_value());
    EXPECT_FALSE(q.answer(0).has_value());
    // The other coordinate drains through its reports.
    EXPECT_EQ(q.answer(1), 3);
    EXPECT_FALSE(q.answer(1).has_value());
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(q.takeNewest(1).has_value());
}

TEST(WriteQueues, BoundedAtTheArrayEnd)
{
    // A device that never answers: the queue stops growing, the newest value
    // overwrites the last entry and is still the one written last.
    PairQueue q;
    for (int i = 0; i < kQueueCapacity + 100; ++i)
        q.push({i, -i});
    EXPECT_EQ(q.count(), kQueueCapacity);
    std::optional<int> last;
    int writes = 0;
    while (const auto next = q.answer(0)) {
        last = next;
        ++writes;
        q.answer(1);
    }
    EXPECT_EQ(last, kQueueCapacity + 99);
    EXPECT_LE(writes, 17);  // half-way jumps over 65 535 waiting entries

    // The last entry written and in flight, then overwritten: written again.
    SingleQueue s;
    for (int i = 0; i < kQueueCapacity; ++i)
        s.push({i});
    std::optional<int> written;
    for (int k = 0; k < 64 && written != kQueueCapacity - 1; ++k)
        written = s.answer(0);
    ASSERT_EQ(written, kQueueCapacity - 1);
    EXPECT_FALSE(s.push({-7})[0].has_value());
    EXPECT_EQ(s.count(), kQueueCapacity);
    EXPECT_EQ(s.answer(0), -7);
    EXPECT_FALSE(s.answer(0).has_value());
    EXPECT_TRUE(s.empty());
}

TEST(WriteQueues, ClearForgetsValuesAndWritesInFlight)
{
    PairQueue q;
    q.push({1, 1});
    q.push({2, 2});
    q.clear();
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(q.answer(0).has_value());
    EXPECT_FALSE(q.takeNewest(0).has_value());
    const auto now = q.push({3, 3});
    EXPECT_EQ(now[0], 3);
    EXPECT_EQ(now[1], 3);
}

// A queue holds its entries from its first value on: before it, nothing is read
// (the sanitizer run would see a read of storage that does not exist yet).
TEST(WriteQueues, FreshQueueAnswersNothingAndTakesTheFirstValue)
{
    PairQueue q;
    EXPECT_FALSE(q.answer(0).has_value());
    EXPECT_FALSE(q.takeNewest(1).has_value());
    const auto first = q.push({5, 6});
    EXPECT_EQ(first[0], 5);
    EXPECT_EQ(first[1], 6);
}
