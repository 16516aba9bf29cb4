/*
 * Moves control between nested timed routines and turns waits into requests for the scheduler.
 * Awaiting a routine copies the parent's RoutineState pointer to the child and makes the child
 * `current`; at the child's end its final awaiter makes the parent `current` again and resumes it.
 * Waits reach the scheduler through that pointer, so it must be set before a routine first waits.
 */
#include "engine/core/Routine.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scheduler.h"

#include <cmath>
#include <exception>

namespace engine {
namespace {

int64_t toNanos(float seconds) {
    // Widened to double before scaling, which keeps float rounding out of the product: 0.25 s
    // becomes 250000000, while zero or negative waits become 0.
    return seconds <= 0.0f ? int64_t{0} : static_cast<int64_t>(std::llround(double(seconds) * 1e9));
}

} // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) {
            p.state->current = p.continuation;
        }
        return p.continuation;
    }
    // A root routine has no continuation, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log().critical("a timed routine threw: {}", e.what());
    } catch (...) {
        log().critical("a timed routine threw an unknown exception");
    }
    log().flush();
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = o.m_handle;
        // Cleared so that just one Routine destroys the frame.
        o.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& p = m_handle.promise();
    p.state = parent.promise().state;
    p.continuation = parent;
    if (p.state) {
        p.state->current = m_handle;
    }
    return m_handle;
}

void detail::suspendRoutine(Routine::Handle h, WaitRequest request) {
    RoutineState* state = h.promise().state;
    ENGINE_ASSERT(state != nullptr, "a routine waited without being started by a component");
    state->scheduler->suspendRoutine(*state, h, std::move(request));
}

WaitAwaiter wait_seconds(float seconds) {
    return {detail::WaitRequest{detail::WaitRequest::Kind::Scaled, toNanos(seconds), {}}};
}

WaitAwaiter wait_realtime(float seconds) {
    return {detail::WaitRequest{detail::WaitRequest::Kind::Unscaled, toNanos(seconds), {}}};
}

WaitAwaiter next_frame() {
    return {detail::WaitRequest{detail::WaitRequest::Kind::NextFrame, 0, {}}};
}

WaitAwaiter wait_until(std::function<bool()> condition) {
    return {detail::WaitRequest{detail::WaitRequest::Kind::Until, 0, std::move(condition)}};
}

} // namespace engine
