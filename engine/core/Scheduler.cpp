/*
 * Runs delayed calls and coroutine routines on the world's clocks, both kept in slots reused
 * through free lists. A scheduled call or a waiting routine leaves an entry holding its slot and
 * generation in a queue, and run() goes through the queues and resumes what is due. Ending work
 * raises the slot's generation instead of searching the queues, so entries left behind no longer
 * match and are dropped when they surface.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/RoutineState.h"
#include "engine/core/World.h"

namespace engine {

Scheduler::Scheduler(const World& world) : m_world(world) {}

Scheduler::~Scheduler() = default;

// ---- delayed calls -------------------------------------------------------------------------------

RoutineHandle Scheduler::scheduleCall(Component& owner, std::string name, int64_t delayNanos,
                                      int64_t periodNanos, std::function<void()> fn) {
    uint32_t slot = 0;
    if (!m_freeCalls.empty()) {
        slot = m_freeCalls.back();
        m_freeCalls.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_calls.size());
        m_calls.emplace_back();
    }
    DelayedCall& call = m_calls[slot];
    call.owner = &owner;
    call.name = std::move(name);
    call.fn = std::move(fn);
    call.period = periodNanos;
    call.live = true;
    m_scaledTimers.push({m_world.gameTimeNanos() + delayNanos, m_seq++, slot, call.generation, true});
    return {slot, call.generation};
}

void Scheduler::cancelCall(RoutineHandle h) {
    if (h.slot >= m_calls.size()) {
        return;
    }
    DelayedCall& call = m_calls[h.slot];
    if (!call.live || call.generation != h.generation) {
        return;
    }
    call.live = false;
    call.fn = nullptr;
    call.owner = nullptr;
    ++call.generation;
    m_freeCalls.push_back(h.slot);
}

bool Scheduler::callPending(RoutineHandle h, const std::string* name) const {
    if (h.slot >= m_calls.size()) {
        return false;
    }
    const DelayedCall& call = m_calls[h.slot];
    return call.live && call.generation == h.generation && (name == nullptr || call.name == *name);
}

// Runs a call whose timer has just been popped. A repeating call runs at most once a pass, however
// late: with period 10, due at 100 and the clock at 135, the next timer is set for 110, already
// past, but its new seq holds it for the next pass. That timer goes in before fn runs, so a call
// that cancels itself makes it stale.
void Scheduler::runCall(uint32_t slot, int64_t due) {
    DelayedCall& call = m_calls[slot];
    if (call.period > 0) {
        // Copy: the call may schedule others, which can move the storage.
        std::function<void()> fn = call.fn;
        // The next run counts from when this one was due, not from the frame that ran it, so the
        // period holds over any number of runs (a frame is rarely a whole number of periods).
        m_scaledTimers.push({due + call.period, m_seq++, slot, call.generation, true});
        fn();
    } else {
        // Moved out and the slot released before the call: inside fn this call no longer reads as
        // pending, and fn may schedule a new one into the same slot.
        std::function<void()> fn = std::move(call.fn);
        cancelCall({slot, call.generation});
        fn();
    }
}

// ---- routines ------------------------------------------------------------------------------------

RoutineHandle Scheduler::startRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    uint32_t slot = 0;
    if (!m_freeRoutines.empty()) {
        slot = m_freeRoutines.back();
        m_freeRoutines.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_routines.size());
        // Held by pointer so that a state keeps its address when m_routines grows: the promise
        // stores it, and resumeRoutine() uses it after a resume that may have started other
        // routines.
        m_routines.push_back(std::make_unique<RoutineState>());
        m_routines.back()->slot = slot;
    }
    RoutineState& st = *m_routines[slot];
    st.scheduler = this;
    st.owner = &owner;
    st.name = std::move(name);
    st.root = std::move(routine);
    st.root.handle().promise().state = &st;
    st.current = st.root.handle();
    st.live = true;
    st.stopRequested = false;
    // Taken before the first resume: a routine that ends without waiting is freed in there and its
    // generation raised, so a handle built afterwards would match the slot's next user.
    const RoutineHandle handle{slot, st.generation};
    resumeRoutine(slot);
    return handle;
}

void Scheduler::suspendRoutine(RoutineState& st, std::coroutine_handle<> h, detail::WaitRequest request) {
    // h may belong to a nested coroutine, so the next resume enters there and not at the root.
    st.current = h;
    switch (request.kind) {
    case detail::WaitRequest::Kind::Scaled:
        m_scaledTimers.push(
            {m_world.gameTimeNanos() + request.nanos, m_seq++, st.slot, st.generation, false});
        break;
    case detail::WaitRequest::Kind::Unscaled:
        m_unscaledTimers.push(
            {m_world.unscaledTimeNanos() + request.nanos, m_seq++, st.slot, st.generation, false});
        break;
    case detail::WaitRequest::Kind::NextFrame:
        m_nextFrame.push_back({st.slot, st.generation, m_world.frameCount()});
        break;
    case detail::WaitRequest::Kind::Until:
        st.until = std::move(request.until);
        m_polling.emplace_back(st.slot, st.generation);
        break;
    }
}

void Scheduler::resumeRoutine(uint32_t slot) {
    RoutineState* st = m_routines[slot].get();
    // While this is set, stopRoutine() only leaves a request, because a coroutine frame must not
    // be destroyed while it is executing.
    st->running = true;
    // Cleared before the resume, since the routine may set a new condition while it runs.
    st->until = nullptr;
    st->current.resume();
    st->running = false;
    if (st->stopRequested || st->root.handle().done()) {
        freeRoutine(slot);
    }
}

void Scheduler::freeRoutine(uint32_t slot) {
    RoutineState& st = *m_routines[slot];
    st.live = false;
    st.stopRequested = false;
    ++st.generation;
    st.until = nullptr;
    st.current = nullptr;
    st.owner = nullptr;
    // dead is destroyed on return, after the slot joins the free list, so destructors in the
    // routine's frame that call the scheduler find the slot already released.
    Routine dead = std::move(st.root); // frees the coroutine frame (and any nested ones)
    m_freeRoutines.push_back(slot);
}

bool Scheduler::routineRunning(RoutineHandle h) const {
    return h.slot < m_routines.size() && m_routines[h.slot]->live &&
           m_routines[h.slot]->generation == h.generation && !m_routines[h.slot]->stopRequested;
}

void Scheduler::stopRoutine(RoutineHandle h) {
    if (!routineRunning(h)) {
        return;
    }
    RoutineState& st = *m_routines[h.slot];
    if (st.running) {
        // It is stopping itself (or hiding its own object): free the frame once it suspends.
        st.stopRequested = true;
    } else {
        freeRoutine(h.slot);
    }
}

void Scheduler::stopRoutinesNamed(const std::vector<RoutineHandle>& handles, const std::string& name) {
    for (RoutineHandle h : handles) {
        // The handle is checked before the name: a listed slot may since have gone to another
        // routine that happens to be called the same.
        if (routineRunning(h) && m_routines[h.slot]->name == name) {
            stopRoutine(h);
        }
    }
}

// ---- the resume pass -----------------------------------------------------------------------------

void Scheduler::run() {
    // Timers pushed during the pass get this seq or a higher one: with m_seq at 40, the first one
    // set by a call run below gets 40 and is held back.
    const uint64_t seqLimit = m_seq;
    auto drain = [&](TimerQueue& queue, int64_t now) {
        std::vector<TimerEntry> later; // queued during this pass: they wait for the next one
        while (!queue.empty() && queue.top().due <= now) {
            const TimerEntry e = queue.top();
            queue.pop();
            if (e.seq >= seqLimit) {
                // Pushed straight back, it would still be due and come up again, and the loop
                // would not end.
                later.push_back(e);
                continue;
            }
            if (e.isCall) {
                if (e.slot < m_calls.size() && m_calls[e.slot].live &&
                    m_calls[e.slot].generation == e.generation) {
                    runCall(e.slot, e.due);
                }
            } else if (routineRunning({e.slot, e.generation})) {
                resumeRoutine(e.slot);
            }
        }
        for (const TimerEntry& e : later) {
            queue.push(e);
        }
    };
    drain(m_scaledTimers, m_world.gameTimeNanos());
    drain(m_unscaledTimers, m_world.unscaledTimeNanos());

    // Only waits asked for in an earlier frame resume: one asked in this frame's update, or by a
    // routine that this pass has just resumed, waits for the next frame.
    const int64_t frame = m_world.frameCount();
    m_nextFrameDue.clear();
    size_t kept = 0;
    // Packs the waits to keep at the front: one asked in frame 7 stays through that frame's pass
    // and moves over in frame 8's. Resuming waits until the split is done, because a resumed
    // routine may append to m_nextFrame and move its storage.
    for (const NextFrameWait& w : m_nextFrame) {
        if (w.askedInFrame < frame) {
            m_nextFrameDue.push_back(w);
        } else {
            m_nextFrame[kept++] = w;
        }
    }
    m_nextFrame.resize(kept);
    std::vector<NextFrameWait> due;
    due.swap(m_nextFrameDue); // resuming may start routines that ask again
    for (const NextFrameWait& w : due) {
        // Checked for each entry, since a routine resumed earlier in this loop may have stopped
        // this one.
        if (routineRunning({w.slot, w.generation})) {
            resumeRoutine(w.slot);
        }
    }
    due.clear();
    m_nextFrameDue.swap(due); // keep the capacity for the next frame

    std::vector<std::pair<uint32_t, uint32_t>> polling;
    polling.swap(m_polling);
    for (auto [slot, gen] : polling) {
        if (!routineRunning({slot, gen})) {
            continue;
        }
        RoutineState& st = *m_routines[slot];
        if (st.until && st.until()) {
            resumeRoutine(slot);
        } else {
            m_polling.emplace_back(slot, gen);
        }
    }
}

size_t Scheduler::liveCalls() const {
    size_t n = 0;
    for (const DelayedCall& call : m_calls) {
        n += call.live ? 1 : 0;
    }
    return n;
}

size_t Scheduler::liveRoutines() const {
    size_t n = 0;
    for (const auto& routine : m_routines) {
        n += routine->live && !routine->stopRequested ? 1 : 0;
    }
    return n;
}

} // namespace engine
