/*
 * Answers a raycast vehicle's wheel queries with Bullet's closest-hit ray test. A callback built
 * for each ray filters the candidates, and castRay copies the nearest accepted hit into the
 * caller's result.
 */
#include "engine/vehicle/VehicleRaycaster.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), m_chassis(chassis) {
        // All bits are set, but the needsCollision override below replaces the base class's group
        // and mask test, so that function alone decides.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
        // The default sub-simplex cast misses very large boxes (a road slab); GJK does not.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != &m_chassis && obj->hasContactResponse() && proxy->m_collisionFilterGroup != 0;
    }
    const btCollisionObject& m_chassis;
};

} // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, m_chassis);
    m_world.rayTest(from, to, ray);
    if (!ray.hasHit() || ray.m_collisionObject == nullptr) {
        // A miss leaves result untouched, so its fields mean something only when the return value
        // is not null.
        return nullptr;
    }
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    // Share of the way from `from` to `to`: a hit 0.3 along a ray 1.2 long gives 0.25.
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

} // namespace engine
