/*
 * Carries poses in both directions around a Bullet step. Before it, readTransforms pushes move
 * targets and changed transforms into Bullet, applies drag and records the velocities the step
 * starts from; after it, writeTransforms copies awake dynamic bodies back. The two halves share
 * each record's written pose: a transform that differs from it counts as set from outside, so
 * whatever places a body must also store that pose. Static colliders are tracked the same way
 * through their remembered local and parent poses.
 */
#include "engine/physics/TransformSync.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

// Exact comparison, with no tolerance, so even the smallest deliberate move is noticed. The
// quaternions q and -q count as different although they are the same rotation; that merely costs
// one more placement.
bool samePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
    return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

} // namespace

TransformSync::TransformSync(PhysicsRegistry& registry, btDiscreteDynamicsWorld& dynamics)
    : m_registry(registry), m_dynamics(dynamics) {}

btTransform TransformSync::colliderPose(const PhysicsCollider& c) {
    const Transform& t = c.gameObject().transform();
    const Quat q = t.rotation();
    // The offset is scaled first, then rotated: centre (0, 1, 0) at scale 2, turned 90 degrees
    // about z, lands at (-2, 0, 0) from the object.
    return toBt(t.position() + q * (c.center() * t.lossyScale()), q);
}

void TransformSync::readTransforms(float dt) {
    for (const auto& own : m_registry.bodies()) {
        BodyRec& rec = *own;
        m_registry.applyBodyFlags(rec);
        if (!rec.inWorld) {
            continue;
        }
        btRigidBody& body = *rec.body;
        Transform& t = rec.rb->gameObject().transform();
        if (rec.hasMoveTarget) {
            rec.hasMoveTarget = false;
            // A target may cover only position or only rotation; the other half keeps the
            // transform's current value.
            const Vec3 p = rec.movePosition ? rec.targetPosition : t.position();
            const Quat q = rec.moveRotation ? rec.targetRotation : t.rotation();
            rec.movePosition = rec.moveRotation = false;
            t.setPositionAndRotation(p, q);
            body.setWorldTransform(toBt(t.position(), t.rotation()));
            // A kinematic body keeps its old interpolation pose here. Bullet derives a kinematic
            // body's velocity from the gap between that pose and the new one, and this velocity is
            // what pushes the bodies it meets.
            if (!rec.appliedKinematic) {
                // A dynamic body has no sweep to make: it is placed.
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            // Read back instead of storing p and q: going through a parent's transform can round
            // the values, and the difference would look like an outside change on the next step.
            rec.writtenPosition = t.position();
            rec.writtenRotation = t.rotation();
        } else {
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            if (!samePose(p, q, rec.writtenPosition, rec.writtenRotation)) {
                // Someone set the transform: the body jumps there (velocity kept).
                const btTransform pose = toBt(p, q);
                body.setWorldTransform(pose);
                // Moving both poses together leaves no gap between them, so a kinematic body
                // teleports without gaining velocity from the jump.
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                rec.writtenPosition = p;
                rec.writtenRotation = q;
            }
        }
        if (!rec.appliedKinematic) {
            const float drag = std::max(rec.rb->drag, 0.0f);
            const float angularDrag = std::max(rec.rb->angularDrag, 0.0f);
            if (drag > 0.0f) {
                // Dividing can slow a body but not reverse it, however large the drag. With drag 2
                // and dt 0.02, 10 m/s becomes 10 / 1.04, about 9.62 m/s.
                body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
            }
            if (angularDrag > 0.0f) {
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
            }
            // Taken after drag and before Bullet runs, since the step's contacts will change these
            // values.
            rec.preVelocity = body.getLinearVelocity();
            rec.preAngular = body.getAngularVelocity();
            rec.preCenter = body.getCenterOfMassPosition();
        } else {
            rec.preVelocity = rec.preAngular = btVector3(0, 0, 0);
            rec.preCenter = body.getCenterOfMassPosition();
        }
        // Has to follow the placement above, so that the triggers take the body's pose for this
        // step and not the previous one.
        for (ColliderRec* trig : rec.triggers) {
            if (trig->object) {
                trig->object->setWorldTransform(body.getWorldTransform() * trig->localPose);
            }
        }
    }
    // Static colliders moved by the game follow. Most never move: compare local poses, and the
    // parent's world pose, computed once for a run of colliders under the same parent.
    const GameObject* cachedParent = nullptr;
    Vec3 parentPosition(0.0f);
    Quat parentRotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (const auto& own : m_registry.colliders()) {
        ColliderRec& rec = *own;
        if (rec.body || !rec.object) {
            continue;
        }
        const GameObject& o = rec.collider->gameObject();
        const Transform& t = o.transform();
        const GameObject* parent = o.parent();
        uint64_t parentId = 0;
        Vec3 pp(0.0f);
        // An object without a parent uses id 0, the origin and the identity rotation (w comes
        // first). rememberStaticPose stores the same values, so an unmoved root object compares
        // equal.
        Quat pq(1.0f, 0.0f, 0.0f, 0.0f);
        if (parent) {
            if (parent != cachedParent) {
                cachedParent = parent;
                parentPosition = parent->transform().position();
                parentRotation = parent->transform().rotation();
            }
            parentId = parent->id();
            pp = parentPosition;
            pq = parentRotation;
        }
        if (parentId == rec.lastParentId &&
            samePose(t.localPosition(), t.localRotation(), rec.lastLocalPosition, rec.lastLocalRotation) &&
            samePose(pp, pq, rec.lastParentPosition, rec.lastParentRotation)) {
            continue;
        }
        rememberStaticPose(rec);
        rec.object->setWorldTransform(colliderPose(*rec.collider));
        // Setting the world transform does not move the object's broadphase box; without this
        // refresh, queries could still look for the collider at its old place.
        m_dynamics.updateSingleAabb(rec.object.get());
    }
}

void TransformSync::rememberStaticPose(ColliderRec& rec) {
    const GameObject& o = rec.collider->gameObject();
    const Transform& t = o.transform();
    rec.lastLocalPosition = t.localPosition();
    rec.lastLocalRotation = t.localRotation();
    const GameObject* parent = o.parent();
    rec.lastParentId = parent ? parent->id() : 0;
    rec.lastParentPosition = parent ? parent->transform().position() : Vec3(0.0f);
    rec.lastParentRotation = parent ? parent->transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void TransformSync::writeTransforms() {
    for (const auto& own : m_registry.bodies()) {
        BodyRec& rec = *own;
        // A kinematic body's transform is the source of its pose, so it is not overwritten. A
        // sleeping body has not moved, and its stored written pose stays valid.
        if (!rec.inWorld || rec.appliedKinematic || !rec.body->isActive()) {
            continue;
        }
        const btTransform& pose = rec.body->getWorldTransform();
        Transform& t = rec.rb->gameObject().transform();
        t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        // Kept as read back, so the next step sees an unchanged transform as unchanged.
        rec.writtenPosition = t.position();
        rec.writtenRotation = t.rotation();
    }
}

} // namespace engine
