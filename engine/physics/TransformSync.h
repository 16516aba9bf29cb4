#pragma once
// Poses between the scene's transforms and Bullet, on both sides of a Bullet step. Internal to
// engine/physics.
#include <LinearMath/btTransform.h>

class btDiscreteDynamicsWorld;

namespace engine {

class PhysicsCollider;
class PhysicsRegistry;
struct ColliderRec;

/// Moves the registered bodies and static colliders between their transforms and Bullet. The
/// PhysicsWorld calls readTransforms before each Bullet step and writeTransforms after it.
class TransformSync {
public:
    /// Works on `registry`'s records inside `dynamics`; both outlive it.
    TransformSync(PhysicsRegistry& registry, btDiscreteDynamicsWorld& dynamics);

    /// Before the step, in registration order: bodies take their changed fields (applyBodyFlags);
    /// a body with a move target goes there (swept when kinematic, placed when dynamic); one whose
    /// transform was set since it was last written jumps there, keeping its velocity; dynamic
    /// bodies get their drag over `dt` seconds and note their velocities for collision events;
    /// carried triggers follow their body; static colliders and triggers whose object or parent
    /// moved are placed again.
    void readTransforms(float dt);
    /// After the step: every awake dynamic body writes its pose to its object's transform.
    void writeTransforms();

    /// World pose of a collider's shape: its object's pose moved by the (scaled) centre offset.
    static btTransform colliderPose(const PhysicsCollider& c);
    /// Notes what a static's own object was just placed from (its object's local pose and its
    /// parent's world pose), so readTransforms places it again only when that changes.
    static void rememberStaticPose(ColliderRec& rec);

private:
    PhysicsRegistry& m_registry;
    btDiscreteDynamicsWorld& m_dynamics;
};

} // namespace engine
