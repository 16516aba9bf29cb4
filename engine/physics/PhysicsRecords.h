#pragma once
// The physics world's bookkeeping for each registered body and collider, and how Bullet objects
// point back to it. Internal to engine/physics.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct BodyRec;

/// One registered collider: where it lives in Bullet.
struct ColliderRec {
    PhysicsCollider* collider = nullptr; ///< the component (the record goes before it does)
    uint64_t id = 0;
    BodyRec* body = nullptr; ///< the body it belongs to, or null for a static collider
    bool trigger = false;    ///< isTrigger when it was built
    bool pending = false;    ///< queued in m_pending
    ColliderShape shape;
    std::unique_ptr<btCollisionObject> object; ///< own object: static collider, static or carried trigger
    btTransform localPose = btTransform::getIdentity(); ///< relative to the body (carried colliders)
    // What a static's own object was last placed from: the object's local pose and its parent's
    // world pose (compared each step; parents shared by many props are computed once per step).
    Vec3 lastLocalPosition{0.0f};
    Quat lastLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t lastParentId = 0;
    Vec3 lastParentPosition{0.0f};
    Quat lastParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A Bullet action (a vehicle) stepped with a body.
struct BodyAction {
    btActionInterface* action = nullptr;
    std::function<void()> detached;
};

/// One registered rigid body.
struct BodyRec {
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> solids;   ///< compound children, by collider id
    std::vector<ColliderRec*> triggers; ///< triggers it carries
    std::vector<ColliderShape> retired; ///< shapes of colliders that left, freed at the next rebuild
    std::vector<BodyAction> actions;
    bool inWorld = false;
    bool dirty = false;
    bool hasShape = false;
    Vec3 writtenPosition{0.0f}; ///< pose last written to (or read from) the transform
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMoveTarget = false;
    bool movePosition = false;
    bool moveRotation = false;
    Vec3 targetPosition{0.0f};
    Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // What was last applied to Bullet, to notice changed fields.
    bool appliedKinematic = false;
    bool appliedGravity = true;
    Vec3 appliedGravityVector{0.0f};
    RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
    float appliedMass = 1.0f;
    bool appliedCanSleep = true;
    // Velocities before the step, for the relative velocity of a new collision.
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCenter{0, 0, 0};
};

/// Which record a Bullet object's user pointer holds.
enum OwnerKind : int { kOwnerNone = 0, kOwnerBody = 1, kOwnerCollider = 2 };

/// The body record behind a Bullet object, or null when the object is not a body.
inline BodyRec* bodyOf(const btCollisionObject& o) {
    return o.getUserIndex() == kOwnerBody ? static_cast<BodyRec*>(o.getUserPointer()) : nullptr;
}
/// The collider record behind a collider's own Bullet object, or null when it is not one.
inline ColliderRec* colliderRecOf(const btCollisionObject& o) {
    return o.getUserIndex() == kOwnerCollider ? static_cast<ColliderRec*>(o.getUserPointer()) : nullptr;
}

// Broadphase groups. Static things never pair with each other, kinematic bodies only meet what
// moves or triggers, and triggers carried by bodies meet everything.
constexpr int kStaticSolid = 1 << 0;
constexpr int kStaticTrigger = 1 << 1;
constexpr int kDynamic = 1 << 2;
constexpr int kKinematic = 1 << 3;
constexpr int kMovingTrigger = 1 << 4;
constexpr int kAllGroups = kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kMovingTrigger;

/// The groups an object of `group` pairs with.
constexpr int maskFor(int group) {
    switch (group) {
    case kStaticSolid:
        return kDynamic | kMovingTrigger;
    case kStaticTrigger:
        return kDynamic | kKinematic | kMovingTrigger;
    case kKinematic:
        return kDynamic | kStaticTrigger | kMovingTrigger;
    case kDynamic:
    case kMovingTrigger:
        return kAllGroups;
    default:
        return 0;
    }
}

} // namespace engine
