#pragma once
// Timed routines: C++20 coroutines owned by a component, resumed by the world's frame loop.
//
//   engine::Routine Gamplay::showCompleteLater() {
//       co_await engine::wait_seconds(1.0f);   // scaled game time
//       completePanel->setActive(true);
//   }
//   ...  startRoutine(showCompleteLater());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;
class AsyncLoad;

/// A timed routine. Returned by a coroutine member function and handed to Component::startRoutine,
/// or awaited inside another routine to run it as a step (`co_await otherRoutine();`).
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;        ///< the running routine this frame belongs to
        std::coroutine_handle<> continuation; ///< the routine that awaits this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle handle() const { return m_handle; }

    // Awaiting a routine runs it to its end before the awaiting routine goes on.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

/// Identifies a started routine so it can be stopped; stays valid (and harmless) after it ends.
struct RoutineHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
};

namespace detail {
/// What a suspended routine waits for.
struct WaitRequest {
    enum class Kind {
        Scaled,    ///< `nanos` of scaled game time
        Unscaled,  ///< `nanos` of real time, unaffected by the time scale
        NextFrame, ///< the next frame's resume pass
        Until,     ///< polled every frame until `until` returns true
    } kind = Kind::NextFrame;
    int64_t nanos = 0;
    std::function<bool()> until;
};
void suspendRoutine(Routine::Handle h, WaitRequest request);
} // namespace detail

/// Awaitable returned by the wait functions.
struct WaitAwaiter {
    detail::WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::suspendRoutine(h, std::move(request)); }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed (never at time scale 0).
WaitAwaiter wait_seconds(float seconds);
/// Resumes once `seconds` of real time have passed, whatever the time scale.
WaitAwaiter wait_realtime(float seconds);
/// Resumes in the next frame's resume pass.
WaitAwaiter next_frame();
/// Resumes in the first resume pass in which `condition` holds (checked once per frame).
WaitAwaiter wait_until(std::function<bool()> condition);

} // namespace engine
