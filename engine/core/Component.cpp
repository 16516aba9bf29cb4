/*
 * Gives a behaviour access to its object and world, and manages its delayed calls and routines.
 * The scheduler runs both; the component keeps only handles, which can outlive the work they refer
 * to, so queries ask the scheduler and long lists are pruned. Nearly everything here needs the
 * object and world pointers, which are set when the component is attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Computed in double, since a float keeps only about seven digits, then rounded to whole
// nanoseconds: 1.5 gives 1500000000. Zero and negative times give 0.
int64_t toNanos(float seconds) {
    return seconds <= 0.0f ? int64_t{0} : static_cast<int64_t>(std::llround(double(seconds) * 1e9));
}

} // namespace

const TypeInfo& Component::staticType() {
    // Built on the first call and never deleted, so references to it stay valid until the process
    // ends.
    static TypeInfo* info = [] {
        auto* t = new TypeInfo("Component", nullptr);
        TypeBuilder<Component> b(*t);
        b.property("enabled", &Component::enabled, &Component::setEnabled);
        return t;
    }();
    return *info;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

Scheduler& Component::scheduler() const {
    return m_world->scheduler();
}

const std::string& Component::tag() const {
    return m_gameObject->tag();
}

const std::string& Component::name() const {
    return m_gameObject->name();
}

void Component::setEnabled(bool on) {
    if (m_enabled == on) {
        return;
    }
    // Set before the tree is told, so that it sees the new value.
    m_enabled = on;
    m_world->tree().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_gameObject->activeInHierarchy();
}

void Component::invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
    // A period of 0 makes the call run once.
    invokeRepeating(name, delaySeconds, 0.0f, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                                std::function<void()> fn) {
    if (m_destroyed) {
        return;
    }
    // Handles of calls that ran are dropped now and then; the threshold grows with what stays, so
    // a component with thousands of pending calls does not rescan them all on every invoke.
    if (m_calls.size() >= m_callsPruneAt) {
        // If 12 of 17 handles are still pending, the next rescan waits for 24 entries; if 5 are,
        // for the minimum of 17.
        std::erase_if(m_calls, [&](RoutineHandle h) { return !scheduler().callPending(h, nullptr); });
        m_callsPruneAt = std::max<size_t>(kPruneAtLeast, 2 * m_calls.size());
    }
    m_calls.push_back(
        scheduler().scheduleCall(*this, name, toNanos(delaySeconds), toNanos(periodSeconds), std::move(fn)));
}

void Component::cancelInvoke() {
    for (RoutineHandle h : m_calls) {
        scheduler().cancelCall(h);
    }
    m_calls.clear();
}

void Component::cancelInvoke(const std::string& name) {
    std::erase_if(m_calls, [&](RoutineHandle h) {
        // Handles of calls that already ran do not match and stay until the next pruning.
        if (scheduler().callPending(h, &name)) {
            scheduler().cancelCall(h);
            return true;
        }
        return false;
    });
}

bool Component::isInvoking() const {
    for (RoutineHandle h : m_calls) {
        if (scheduler().callPending(h, nullptr)) {
            return true;
        }
    }
    return false;
}

bool Component::isInvoking(const std::string& name) const {
    for (RoutineHandle h : m_calls) {
        if (scheduler().callPending(h, &name)) {
            return true;
        }
    }
    return false;
}

RoutineHandle Component::startRoutine(Routine routine) {
    return startRoutine(std::string{}, std::move(routine));
}

RoutineHandle Component::startRoutine(const std::string& name, Routine routine) {
    if (m_destroyed || !m_gameObject->activeInHierarchy()) {
        log().warn("routine '{}' of {} on '{}' not started: the object is hidden", name, typeInfo().name(),
                   m_gameObject->path());
        return {};
    }
    if (m_routines.size() >= m_routinesPruneAt) {
        std::erase_if(m_routines, [&](RoutineHandle h) { return !scheduler().routineRunning(h); });
        m_routinesPruneAt = std::max<size_t>(kPruneAtLeast, 2 * m_routines.size());
    }
    RoutineHandle h = scheduler().startRoutine(*this, name, std::move(routine));
    // The routine has already run to its first wait; one that ended without waiting needs no
    // handle here.
    if (scheduler().routineRunning(h)) {
        m_routines.push_back(h);
    }
    return h;
}

void Component::stopRoutine(RoutineHandle handle) {
    scheduler().stopRoutine(handle);
}

void Component::stopRoutine(const std::string& name) {
    scheduler().stopRoutinesNamed(m_routines, name);
}

void Component::stopAllRoutines() {
    // Taken out first, so the loop walks its own list whatever stopping does to m_routines.
    const std::vector<RoutineHandle> handles = std::move(m_routines);
    m_routines.clear();
    for (RoutineHandle h : handles) {
        scheduler().stopRoutine(h);
    }
}

int Component::runningRoutines() const {
    int n = 0;
    for (RoutineHandle h : m_routines) {
        // Ended routines may still have handles here, so the size of the list could be too high.
        n += scheduler().routineRunning(h) ? 1 : 0;
    }
    return n;
}

} // namespace engine
