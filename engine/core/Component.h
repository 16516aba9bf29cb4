#pragma once
// The base of every behaviour attached to a game object, and the lifecycle the world drives.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
class Scheduler;
struct Collision;

/// A behaviour on a game object. The world calls the lifecycle hooks in this order:
/// awake (when its object is first active) -> onEnable -> start (before its first frame) ->
/// fixedUpdate / update / lateUpdate (while enabled on an active object) -> onDisable -> onDestroy.
/// Components are created only through GameObject::addComponent and freed by the world.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& staticType();
    /// The registered kind of this component (see ENGINE_COMPONENT).
    virtual const TypeInfo& typeInfo() const { return staticType(); }

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const { return *m_world; }

    /// The enabled flag of this component alone.
    bool enabled() const { return m_enabled; }
    /// Enables or disables; calls onEnable/onDisable when that changes whether it runs.
    void setEnabled(bool on);
    /// Enabled and on an object that is shown in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Tag and name of the object it sits on.
    const std::string& tag() const;
    const std::string& name() const;

    // ---- lifecycle hooks, called by the world ----
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// Trigger and collision events, delivered after the physics step to every component on the
    /// collider's object and on its rigid body's object. `other` is the other collider.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }

    // ---- delayed calls: run in scaled game time; survive disabling and hiding ----
    /// Calls `fn` once after `delaySeconds`. `name` identifies it for cancelInvoke/isInvoking.
    void invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
    /// Calls `fn` after `delaySeconds`, then every `periodSeconds` (a period <= 0 runs once).
    void invokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                         std::function<void()> fn);
    /// Member-function shorthand: invoke("Level_Completed", 1.0f, &Gamplay::Level_Completed).
    template <class C> void invoke(const std::string& name, float delaySeconds, void (C::*fn)()) {
        C* self = static_cast<C*>(this);
        invoke(name, delaySeconds, [self, fn] { (self->*fn)(); });
    }
    template <class C>
    void invokeRepeating(const std::string& name, float delaySeconds, float periodSeconds, void (C::*fn)()) {
        C* self = static_cast<C*>(this);
        invokeRepeating(name, delaySeconds, periodSeconds, [self, fn] { (self->*fn)(); });
    }
    /// Cancels every pending delayed call of this component, or those called `name`.
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking() const;
    bool isInvoking(const std::string& name) const;

    // ---- timed routines: stop when the object is hidden or the component destroyed ----
    /// Starts `routine` at once (it runs until its first wait). On a hidden object nothing starts
    /// and a log line says so; the returned handle is then invalid.
    RoutineHandle startRoutine(Routine routine);
    /// Starts a routine under a name so that stopRoutine(name) can stop it.
    RoutineHandle startRoutine(const std::string& name, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    /// Number of routines of this component still running.
    int runningRoutines() const;

private:
    friend class GameObject;
    friend class ObjectTree;

    /// The world's scheduler, which keeps this component's delayed calls and routines.
    Scheduler& scheduler() const;

    GameObject* m_gameObject = nullptr;
    World* m_world = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_running = false; ///< onEnable delivered and not yet onDisable
    bool m_destroyed = false;
    bool m_destroyQueued = false;          ///< in the world's end-of-frame destruction queue
    bool m_pendingActivation = false;      ///< waits for a construction scope or scene activation
    std::vector<RoutineHandle> m_calls;    ///< this component's delayed calls (slot, generation)
    std::vector<RoutineHandle> m_routines; ///< this component's routines
    static constexpr size_t kPruneAtLeast = 17;
    size_t m_callsPruneAt = kPruneAtLeast; ///< drop finished handles once the list is this long
    size_t m_routinesPruneAt = kPruneAtLeast;
};

} // namespace engine
