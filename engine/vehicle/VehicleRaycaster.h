#pragma once
// The wheel rays of a raycast car.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btDynamicsWorld;
class btCollisionObject;

namespace engine {

/// Casts a car's suspension rays: hits what has a solid collider, never the car itself and never
/// a trigger volume.
class VehicleRaycaster final : public btVehicleRaycaster {
public:
    /// `world` and `chassis` must outlive the raycaster.
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}

    /// Bullet's wheel ray: the nearest solid hit between the points, or null.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

} // namespace engine
