#pragma once
// A capsule collider.
#include "engine/physics/PhysicsCollider.h"

namespace engine {

/// A capsule along one of the object's axes: `height` is the full length including both caps,
/// `radius` the cap radius (metres before scale). A height below twice the radius is a sphere.
class CapsuleCollider : public PhysicsCollider {
    ENGINE_COMPONENT(CapsuleCollider, PhysicsCollider)
public:
    /// Which axis the capsule runs along.
    enum class Axis { X, Y, Z };

    /// Cap radius, metres (default 0.5); at or below zero becomes 1 mm, logged.
    float radius() const { return m_radius; }
    void setRadius(float r);
    /// Full length, metres (default 2); negative becomes 0, logged.
    float height() const { return m_height; }
    void setHeight(float h);
    /// The axis it runs along (default Y).
    Axis direction() const { return m_direction; }
    void setDirection(Axis a);

private:
    /// A Bullet capsule along the chosen axis.
    ColliderShape buildShape(const Vec3& scale, bool movingBody) const override;

    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Axis::Y;
};

} // namespace engine
