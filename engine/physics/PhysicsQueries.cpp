/*
 * Casts rays into the Bullet world and turns the closest hit back into engine objects. raycast
 * first flushes the registry, then lets Bullet walk the ray while RayCallback filters out unwanted
 * objects and remembers which child of a compound was struck. The registry's colliderAt maps that
 * object and child index to a collider record, from which the hit is filled. `hit` is written only
 * when the call returns true.
 */
#include "engine/physics/PhysicsQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const GameObject* ignore, bool triggers,
                bool dynamicBodies)
        : ClosestRayResultCallback(from, to), m_ignore(ignore), m_triggers(triggers),
          m_dynamicBodies(dynamicBodies) {
        // Open to all groups, so the choice is left to needsCollision. A body without colliders
        // has group 0 and is still passed over.
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
        // The default sub-simplex cast misses very large boxes (a road slab); GJK does not.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers are built with the no-contact-response flag, which is how they are told apart
        // here.
        if (!m_triggers && !obj->hasContactResponse()) {
            return false;
        }
        if (!m_dynamicBodies) {
            // Static colliders and carried triggers have no body record behind their object, so
            // this drops only the non-kinematic bodies themselves.
            if (const BodyRec* b = bodyOf(*obj); b && !b->rb->isKinematic()) {
                return false;
            }
        }
        if (m_ignore) {
            if (const BodyRec* b = bodyOf(*obj); b && &b->rb->gameObject() == m_ignore) {
                return false;
            }
            // Triggers carried by the ignored body are Bullet objects of their own, so they are
            // matched through their collider record.
            if (const ColliderRec* c = colliderRecOf(*obj);
                c && c->body && &c->body->rb->gameObject() == m_ignore) {
                return false;
            }
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index in m_triangleIndex. Without shape info it
        // is -1, which must replace the index left by a farther hit.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int childIndex = -1;
    const GameObject* m_ignore;
    bool m_triggers;
    bool m_dynamicBodies;
};

} // namespace

PhysicsQueries::PhysicsQueries(PhysicsRegistry& registry, btDiscreteDynamicsWorld& dynamics)
    : m_registry(registry), m_dynamics(dynamics) {}

bool PhysicsQueries::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                             const GameObject* ignoreBody, bool hitTriggers, bool hitDynamicBodies) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too.
    if (!(len > 1e-6f) || !(maxDistance > 0.0f)) {
        return false;
    }
    m_registry.flushChanges();
    const Vec3 dir = direction / len;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    RayCallback cb(from, to, ignoreBody, hitTriggers, hitDynamicBodies);
    m_dynamics.rayTest(from, to, cb);
    if (!cb.hasHit() || cb.m_collisionObject == nullptr) {
        return false;
    }
    const ColliderRec* c = m_registry.colliderAt(*cb.m_collisionObject, cb.childIndex);
    if (c == nullptr) {
        return false;
    }
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = toGlm(cb.m_hitNormalWorld);
    // The fraction runs along the whole ray: 0.25 of a 40 m ray is a hit at 10 m.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = c->collider;
    hit.rigidbody = c->body ? c->body->rb : nullptr;
    return true;
}

} // namespace engine
