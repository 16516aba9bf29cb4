#pragma once
// The bodies and colliders taking part in a physics world, and the Bullet objects that stand for
// them. Internal to engine/physics.
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

class btActionInterface;
class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class GameObject;
class PhysicsCollider;
class Rigidbody;
struct BodyRec;
struct ColliderRec;

/// Every enabled Rigidbody and collider of one PhysicsWorld, in registration order, with a record
/// each (PhysicsRecords.h). Components join and leave through their enable and disable hooks;
/// building shapes, compounds and Bullet objects waits for flushChanges, which the step and the
/// queries call first. A change while Bullet steps is a programmer error (asserted).
class PhysicsRegistry {
public:
    /// Registers into `dynamics`, which the PhysicsWorld owns and keeps alive longer than this.
    explicit PhysicsRegistry(btDiscreteDynamicsWorld& dynamics);
    /// Takes whatever is still registered out of Bullet and unhooks its components (normally
    /// nothing is left: the world ends its objects before its systems).
    ~PhysicsRegistry();
    PhysicsRegistry(const PhysicsRegistry&) = delete;
    PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;

    /// A collider joins; its shape is built at the next flush. A registered one is ignored.
    void addCollider(PhysicsCollider& c);
    /// A collider leaves at once (its own object goes, its body is rebuilt at the next flush).
    void removeCollider(PhysicsCollider& c);
    /// The collider's shape is rebuilt at the next flush.
    void markShapeChanged(PhysicsCollider& c);
    /// Colliders whose isTrigger changed since they were built are rebuilt as the other kind at
    /// the next flush (the step calls it; nothing tells the registry when the flag is set).
    void markSwitchedTriggers();
    /// A body joins at once, with what was set on it before (velocities, pending forces); the
    /// colliders on and below its object become its shape at the next flush.
    void addBody(Rigidbody& rb);
    /// A body leaves at once, keeping its velocities on the component; its colliders become
    /// static (or join a body further up) at the next flush, and its actions are detached.
    void removeBody(Rigidbody& rb);
    /// Brings the Bullet body in line with the component's kind, mass, gravity, constraints and
    /// sleeping; fields that did not change are left alone.
    void applyBodyFlags(BodyRec& body);
    /// Applies pending joins, leaves and rebuilds now.
    void flushChanges();

    /// See PhysicsWorld::addBodyAction and removeBodyAction.
    void addBodyAction(Rigidbody& body, btActionInterface* action, std::function<void()> detached);
    void removeBodyAction(btActionInterface* action);

    /// The gravity bodies get (m/s²); a change reaches every body at its next applyBodyFlags.
    Vec3 gravity() const { return m_gravity; }
    void setGravity(const Vec3& g);
    /// Set by the PhysicsWorld while Bullet steps: changes then assert.
    void setStepping(bool stepping) { m_stepping = stepping; }

    /// The collider record of a Bullet object (for a compound body, of its child `childIndex`), or
    /// null when it names none.
    ColliderRec* colliderAt(const btCollisionObject& object, int childIndex) const;
    /// Records in registration order (the order the step walks them, so results are repeatable).
    const std::vector<std::unique_ptr<BodyRec>>& bodies() const { return m_bodies; }
    const std::vector<std::unique_ptr<ColliderRec>>& colliders() const { return m_colliders; }

private:
    void resolveCollider(ColliderRec& rec);
    void detachCollider(ColliderRec& rec);
    void markPending(ColliderRec& rec);
    void markDirty(BodyRec& body);
    void rebuildBody(BodyRec& body);
    void buildOwnObject(ColliderRec& rec);
    void removeOwnObject(ColliderRec& rec);
    void addBodyToWorld(BodyRec& body);
    void removeBodyFromWorld(BodyRec& body);
    void markSubtreeColliders(GameObject& root);
    void wakeTouching(btCollisionObject& object);
    BodyRec* bodyFor(const PhysicsCollider& c) const;

    btDiscreteDynamicsWorld& m_dynamics;
    std::vector<std::unique_ptr<BodyRec>> m_bodies;        ///< registration order
    std::vector<std::unique_ptr<ColliderRec>> m_colliders; ///< registration order
    std::vector<ColliderRec*> m_pending;                   ///< colliders to (re)resolve
    std::vector<BodyRec*> m_dirtyBodies;                   ///< bodies whose shape must be rebuilt
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    bool m_stepping = false;
};

} // namespace engine
