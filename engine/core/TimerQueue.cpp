#include "engine/core/TimerQueue.h"

#include <algorithm>
#include <functional>

namespace engine {

void TimerQueue::push(const TimerEntry& e) {
    // Best fit: the run whose last timer is the latest one not after e, so runs stay long.
    Run* fit = nullptr;
    Run* spare = nullptr;
    for (Run& r : m_runs) {
        if (r.empty()) {
            spare = spare ? spare : &r;
        } else if (!(r.entries.back() > e) && (fit == nullptr || fit->entries.back() > r.entries.back())) {
            fit = &r;
        }
    }
    if (fit == nullptr && spare != nullptr) {
        spare->entries.clear();
        spare->head = 0;
        fit = spare;
    }
    if (fit) {
        fit->entries.push_back(e);
        return;
    }
    m_heap.push_back(e);
    std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
}

int TimerQueue::source() const {
    int best = -1;
    const TimerEntry* min = nullptr;
    for (int i = 0; i < kRuns; ++i) {
        const Run& r = m_runs[static_cast<size_t>(i)];
        if (!r.empty() && (min == nullptr || *min > r.entries[r.head])) {
            min = &r.entries[r.head];
            best = i;
        }
    }
    if (!m_heap.empty() && (min == nullptr || *min > m_heap.front())) {
        best = kRuns;
    }
    return best;
}

const TimerEntry& TimerQueue::top() const {
    const int s = source();
    if (s == kRuns) {
        return m_heap.front();
    }
    const Run& r = m_runs[static_cast<size_t>(s)];
    return r.entries[r.head];
}

void TimerQueue::pop() {
    const int s = source();
    if (s < 0) {
        return;
    }
    if (s == kRuns) {
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
        m_heap.pop_back();
        return;
    }
    Run& r = m_runs[static_cast<size_t>(s)];
    if (++r.head == r.entries.size()) {
        r.entries.clear();
        r.head = 0;
    } else if (r.head >= 4096 && r.head * 2 >= r.entries.size()) {
        // Drop what has left once it is most of the run, so a long-lived run does not grow forever.
        r.entries.erase(r.entries.begin(), r.entries.begin() + static_cast<std::ptrdiff_t>(r.head));
        r.head = 0;
    }
}

} // namespace engine
