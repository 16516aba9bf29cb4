#pragma once
// A sphere collider.
#include "engine/physics/PhysicsCollider.h"

namespace engine {

/// A sphere of `radius` (metres before scale; the largest scale axis applies) centred on `center`.
class SphereCollider : public PhysicsCollider {
    ENGINE_COMPONENT(SphereCollider, PhysicsCollider)
public:
    /// Radius, metres (default 0.5).
    float radius() const { return m_radius; }
    /// Radii at or below zero become 1 mm, with a log line.
    void setRadius(float r);

private:
    /// A Bullet sphere.
    ColliderShape buildShape(const Vec3& scale, bool movingBody) const override;

    float m_radius = 0.5f;
};

} // namespace engine
