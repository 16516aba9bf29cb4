#pragma once
// The physics world: owns Bullet and steps it in the fixed step. The registry of bodies and
// colliders, the transform sync, the contact tracker and the queries are its parts.
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class btActionInterface;
class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;

namespace engine {

class ContactTracker;
class PhysicsCollider;
class PhysicsQueries;
class PhysicsRegistry;
class Rigidbody;
class TransformSync;

/// The simulation of every enabled Rigidbody and collider of one World. The game host adds it once:
/// `world.addSystem(std::make_unique<PhysicsWorld>())`.
///
/// Each fixed step, after the components' fixedUpdate:
///  1. bodies and colliders enabled, disabled or changed since the last step join, leave or are
///     rebuilt (PhysicsRegistry);
///  2. kinematic bodies, teleported bodies and moved static colliders and triggers take their pose
///     from their transforms; drag is applied (TransformSync);
///  3. Bullet steps by dt (one step, no interpolation);
///  4. dynamic bodies write their pose back to their transforms (TransformSync);
///  5. touching pairs are read from Bullet, diffed against the previous step into enter, stay and
///     exit (collisions: enter only), sorted by the colliders' ids, and delivered through
///     World::deliverTrigger and World::sendCollision: exits, then enters, then stays, then collision
///     enters (ContactTracker).
/// A collider hidden or disabled while touching reports its exit at the next step; one destroyed
/// reports it at once, while it still exists. Identical inputs give identical results.
class PhysicsWorld final : public WorldSystem {
public:
    /// An empty world with gravity (0, -9.81, 0). Objects join as their components are enabled.
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The PhysicsWorld of `world`, or null when none was added.
    static PhysicsWorld* of(const World& world) { return world.system<PhysicsWorld>(); }

    /// The world's hooks: the step described above, and the exits owed by a destroyed object.
    void fixedStep(World& world, float dt) override;
    void objectDestroyed(World& world, GameObject& object) override;

    /// Gravity, m/s² (default (0, -9.81, 0)); a change reaches every body at the next step.
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    /// The nearest collider along the ray from `origin` in `direction` (need not be normalised)
    /// within `maxDistance` metres. Triggers are skipped unless `hitTriggers`; colliders of the body
    /// on `ignoreBody` (a Rigidbody's object) are skipped, and so are the bodies the simulation
    /// moves (dynamic, not kinematic) unless `hitDynamicBodies`. Pending changes are applied first,
    /// so a collider added this frame is hit. False (and `hit` untouched) when nothing is hit or the
    /// direction is zero.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const GameObject* ignoreBody = nullptr, bool hitTriggers = false,
                 bool hitDynamicBodies = true);

    /// Applies pending joins, leaves and rebuilds now (the step does it anyway). The vehicle layer
    /// calls it so a car's body exists before its first step.
    void flushChanges();

    /// Ties `action` (a Bullet vehicle) to `body`: while the body is registered and dynamic, the
    /// action is updated at the start of every Bullet step; when the body leaves, the action is
    /// dropped and `detached` is called. The caller keeps owning the action and calls
    /// removeBodyAction before freeing it.
    void addBodyAction(Rigidbody& body, btActionInterface* action, std::function<void()> detached);
    /// Unties an action (no `detached` call); unknown actions are ignored.
    void removeBodyAction(btActionInterface* action);

    /// The Bullet world, for the vehicle layer.
    btDiscreteDynamicsWorld& bullet() { return *m_dynamics; }

    // ---- measurement and checks ----
    /// Nanoseconds the last step spent inside Bullet's own stepSimulation, its raycast vehicles
    /// included (benchmarks).
    int64_t lastBulletNanos() const { return m_lastBulletNanos; }
    /// The part of lastBulletNanos spent in the raycast vehicles (their wheel rays and impulses).
    int64_t lastActionNanos() const { return m_lastActionNanos; }
    /// Fixed steps run so far.
    int64_t stepCount() const { return m_stepCount; }
    /// A hash of every registered body's pose and velocities, bit for bit, in registration order:
    /// equal for runs with identical inputs.
    uint64_t stateHash() const;
    /// Registered bodies and colliders (with a Bullet object each: bodies, statics, triggers).
    size_t bodyCount() const;
    size_t colliderCount() const;

private:
    // The components reach the registry and the contact tracker from their enable, disable and
    // destroy hooks.
    friend class PhysicsCollider;
    friend class Rigidbody;
    PhysicsRegistry& registry() { return *m_registry; }
    ContactTracker& contacts() { return *m_contacts; }

    static void preTick(btDynamicsWorld* world, float dt);

    std::unique_ptr<btCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
    // After the Bullet world, so they go before it.
    std::unique_ptr<PhysicsRegistry> m_registry;
    std::unique_ptr<TransformSync> m_sync;
    std::unique_ptr<ContactTracker> m_contacts;
    std::unique_ptr<PhysicsQueries> m_queries;

    int64_t m_lastBulletNanos = 0;
    int64_t m_lastActionNanos = 0;
    int64_t m_stepCount = 0;
};

} // namespace engine
