// The scheduler's timer queue on its own: timers leave earliest due first, equal dues in seq order,
// whether they went into one of the sorted runs or, out of order, into the heap.
#include "engine/core/TimerQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TimerEntry timer(int64_t due, uint64_t seq) {
    return {due, seq, static_cast<uint32_t>(seq), 0, true};
}

/// (due, seq) of every timer, popped until the queue is empty.
std::vector<std::pair<int64_t, uint64_t>> drain(TimerQueue& q) {
    std::vector<std::pair<int64_t, uint64_t>> out;
    while (!q.empty()) {
        out.emplace_back(q.top().due, q.top().seq);
        q.pop();
    }
    return out;
}

/// The order the queue must give: by due, then by seq.
std::vector<std::pair<int64_t, uint64_t>> sortedOf(const std::vector<TimerEntry>& pushed) {
    std::vector<std::pair<int64_t, uint64_t>> out;
    for (const TimerEntry& e : pushed) {
        out.emplace_back(e.due, e.seq);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TimerQueueTest, TimersLeaveByDueThenSeqWhateverOrderTheyCameIn) {
    struct Case {
        const char* what;
        std::vector<int64_t> dues; ///< pushed in this order, seq = position
        bool needsHeap;            ///< more out-of-order timers than there are sorted runs
    };
    const std::vector<Case> cases = {
        {"rising dues", {1, 2, 3, 5, 8, 13, 21}, false},
        {"equal dues keep insertion order", {7, 7, 7, 7, 7, 7}, false},
        {"three wait lengths set frame after frame", {30, 60, 90, 31, 61, 91, 32, 62, 92, 33, 63, 93}, false},
        {"falling dues", {9, 8, 7, 6, 5, 4, 3, 2, 1}, true},
        {"sawtooth", {10, 5, 20, 4, 15, 3, 12, 2, 11, 1, 10, 5}, true},
        {"equal dues behind later ones", {50, 40, 40, 30, 30, 20, 20, 10, 10, 50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerQueue q;
        std::vector<TimerEntry> pushed;
        for (size_t i = 0; i < c.dues.size(); ++i) {
            pushed.push_back(timer(c.dues[i], i));
            q.push(pushed.back());
        }
        EXPECT_EQ(q.heapSize() > 0, c.needsHeap);
        EXPECT_EQ(drain(q), sortedOf(pushed));
        EXPECT_TRUE(q.empty());
    }
}

TEST(TimerQueueTest, ATimerPutBackWithAnOlderSeqStillLeavesInSeqOrder) {
    // The scheduler puts back the timers set during its pass with the seq they were given, after
    // later-set ones of the same due may already be queued.
    TimerQueue q;
    q.push(timer(100, 5));
    q.push(timer(100, 6));
    q.push(timer(100, 3));
    q.push(timer(100, 4));
    q.push(timer(99, 7));
    EXPECT_EQ(drain(q),
              (std::vector<std::pair<int64_t, uint64_t>>{{99, 7}, {100, 3}, {100, 4}, {100, 5}, {100, 6}}));
}

TEST(TimerQueueTest, PushesBetweenPopsComeOutInOrder) {
    TimerQueue q;
    q.push(timer(100, 0));
    q.push(timer(200, 1));
    EXPECT_EQ(q.top().due, 100);
    q.pop();
    // Earlier than what is left, later than what has gone: a new front.
    q.push(timer(150, 2));
    EXPECT_EQ(q.top().due, 150);
    q.push(timer(50, 3));
    EXPECT_EQ(q.top().due, 50);
    q.pop();
    EXPECT_EQ(q.top().due, 150);
    q.push(timer(200, 4)); // ties the last one: it goes after it
    q.push(timer(175, 5));
    EXPECT_EQ(drain(q), (std::vector<std::pair<int64_t, uint64_t>>{{150, 2}, {175, 5}, {200, 1}, {200, 4}}));
    // Emptied runs and heap take timers again.
    q.push(timer(3, 6));
    q.push(timer(1, 7));
    EXPECT_EQ(drain(q), (std::vector<std::pair<int64_t, uint64_t>>{{1, 7}, {3, 6}}));
    q.pop(); // popping an empty queue is harmless
    EXPECT_TRUE(q.empty());
}

TEST(TimerQueueTest, ALongRunKeepsItsOrderWhileItsFrontIsDropped) {
    // One wait length set every frame for a long time: the run's front is dropped now and then
    // while new timers keep joining its end.
    TimerQueue q;
    uint64_t seq = 0;
    int64_t expected = 0;
    for (int64_t frame = 0; frame < 20000; ++frame) {
        q.push(timer(frame + 100, seq++));
        while (!q.empty() && q.top().due <= frame) {
            ASSERT_EQ(q.top().due, expected + 100);
            ++expected;
            q.pop();
        }
    }
    EXPECT_EQ(q.heapSize(), 0u);
    EXPECT_EQ(expected, 20000 - 100);
    while (!q.empty()) {
        ASSERT_EQ(q.top().due, expected + 100);
        ++expected;
        q.pop();
    }
    EXPECT_EQ(expected, 20000);
}

TEST(TimerQueueTest, AMixOfWaitLengthsAndStrayTimersMatchesASortedList) {
    // A game's worth of timers: most with one of a few wait lengths, some at random, popped as a
    // clock moves on; every pop must be the smallest (due, seq) still queued.
    std::mt19937 rng(2024);
    const int64_t lengths[] = {16, 250, 1000};
    TimerQueue q;
    std::vector<std::pair<int64_t, uint64_t>> model; // kept sorted
    uint64_t seq = 0;
    size_t pops = 0;
    for (int64_t now = 0; now < 6000; ++now) {
        const int pushes = static_cast<int>(rng() % 4);
        for (int i = 0; i < pushes; ++i) {
            const bool stray = rng() % 5 == 0;
            const int64_t due = now + (stray ? static_cast<int64_t>(rng() % 2000) : lengths[rng() % 3]);
            q.push(timer(due, seq));
            model.insert(std::upper_bound(model.begin(), model.end(), std::make_pair(due, seq)), {due, seq});
            ++seq;
        }
        while (!q.empty() && q.top().due <= now) {
            ASSERT_FALSE(model.empty());
            ASSERT_EQ(std::make_pair(q.top().due, q.top().seq), model.front()) << "at " << now;
            model.erase(model.begin());
            q.pop();
            ++pops;
        }
        ASSERT_TRUE(model.empty() || model.front().first > now);
    }
    EXPECT_GT(pops, 5000u);
    EXPECT_EQ(drain(q), model);
}

} // namespace
} // namespace engine
