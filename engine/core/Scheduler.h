#pragma once
// The world's delayed calls and timed routines, and the frame step that resumes them.
#include "engine/core/Routine.h"
#include "engine/core/TimerQueue.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class World;
struct RoutineState;

/// Delayed calls and routines of every component, in slots reused under a generation count (so a
/// handle to one that ended stays harmless). Owned by the world; components reach it through their
/// world, routines through their state. The clocks are the world's: calls and scaled waits run on
/// game time, real waits on unscaled time, next-frame waits on the frame count.
class Scheduler {
public:
    /// A scheduler that reads `world`'s clocks; `world` outlives it.
    explicit Scheduler(const World& world);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- delayed calls (Component::invoke and friends) ----
    /// Runs `fn` once `delayNanos` of game time from now, then every `periodNanos` when that is
    /// positive, until cancelled. `owner` keeps the handle and cancels it when destroyed.
    RoutineHandle scheduleCall(Component& owner, std::string name, int64_t delayNanos, int64_t periodNanos,
                               std::function<void()> fn);
    /// Cancels a pending call; a stale or invalid handle is ignored.
    void cancelCall(RoutineHandle call);
    /// True while the call is pending (and, with `name`, is called that).
    bool callPending(RoutineHandle call, const std::string* name) const;

    // ---- routines (Component::startRoutine and friends) ----
    /// Starts `routine` for `owner` and runs it to its first wait. The handle is invalid for an
    /// empty routine; it reads as not running at once when the routine ends before it waits.
    RoutineHandle startRoutine(Component& owner, std::string name, Routine routine);
    /// Stops a running routine; one that stops itself is freed once it suspends. Stale handles are
    /// ignored.
    void stopRoutine(RoutineHandle handle);
    /// Stops each routine among `handles` (a component's own list) that is called `name`.
    void stopRoutinesNamed(const std::vector<RoutineHandle>& handles, const std::string& name);
    /// True while the routine is live and not asked to stop.
    bool routineRunning(RoutineHandle handle) const;
    /// Called from a routine's await: it waits at `h` for what `request` asks.
    void suspendRoutine(RoutineState& state, std::coroutine_handle<> h, detail::WaitRequest request);

    // ---- the frame ----
    /// Frame step 5: runs delayed calls and resumes routines whose wait has elapsed (game-time
    /// timers, then real-time ones, then next-frame waits, then polled conditions). Work set during
    /// the pass waits for the next frame.
    void run();

    /// Live delayed calls (walks the slots: for tools, not every frame).
    size_t liveCalls() const;
    /// Live routines not asked to stop (walks the slots).
    size_t liveRoutines() const;

private:
    struct DelayedCall {
        Component* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        int64_t period = 0;
        uint32_t generation = 0;
        bool live = false;
    };
    struct NextFrameWait {
        uint32_t slot;
        uint32_t generation;
        int64_t askedInFrame; ///< resumes in the first resume pass of a later frame
    };

    void runCall(uint32_t slot, int64_t due);
    void resumeRoutine(uint32_t slot);
    void freeRoutine(uint32_t slot);

    const World& m_world;
    std::vector<DelayedCall> m_calls;
    std::vector<uint32_t> m_freeCalls;
    std::vector<std::unique_ptr<RoutineState>> m_routines;
    std::vector<uint32_t> m_freeRoutines;
    TimerQueue m_scaledTimers;
    TimerQueue m_unscaledTimers;
    std::vector<NextFrameWait> m_nextFrame;
    std::vector<NextFrameWait> m_nextFrameDue; ///< scratch for the resume pass
    std::vector<std::pair<uint32_t, uint32_t>> m_polling;
    uint64_t m_seq = 0;
};

} // namespace engine
