#pragma once
// The scheduler's queue of timers: delayed calls and routine waits, earliest due first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// One timer: what comes due (a delayed call's or a routine's slot and generation) and when.
struct TimerEntry {
    int64_t due;         ///< clock reading (nanoseconds) at which it comes due
    uint64_t seq;        ///< order of pushing; breaks ties between equal dues
    uint32_t slot;       ///< the call's or routine's slot in the scheduler
    uint32_t generation; ///< the slot's generation when the timer was set (a stale one is skipped)
    bool isCall;         ///< a delayed call (true) or a routine's wait (false)
    /// Comes due after `o`: later due, or the same due and pushed later.
    bool operator>(const TimerEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

/// Timers, earliest due first (equal dues by seq). Waits of one length come due in the order they
/// were set, so most timers land at the end of one of a few sorted runs and leave from its front at
/// no cost; only the rest go through a heap. (A plain heap spent most of a frame with 20,000 timers
/// due sifting entries down.)
class TimerQueue {
public:
    /// Adds a timer. Any order is kept right; timers pushed in rising order (of due, then seq) are
    /// the cheap case. The scheduler pushes a timer it put off back with its old seq.
    void push(const TimerEntry& e);
    /// True when no timer is queued.
    bool empty() const { return source() < 0; }
    /// The earliest timer; the queue must not be empty.
    const TimerEntry& top() const;
    /// Removes the earliest timer; does nothing when empty.
    void pop();
    /// Timers waiting in the heap rather than in a sorted run (tests check the fast path with it).
    size_t heapSize() const { return m_heap.size(); }

private:
    struct Run {
        std::vector<TimerEntry> entries;
        size_t head = 0; ///< entries before it have left
        bool empty() const { return head == entries.size(); }
    };
    static constexpr int kRuns = 4;
    /// Where the earliest timer is: a run index, kRuns for the heap, -1 when empty.
    int source() const;
    std::array<Run, kRuns> m_runs;
    std::vector<TimerEntry> m_heap; ///< a min-heap (std::greater)
};

} // namespace engine
