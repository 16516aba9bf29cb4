#pragma once
// A box collider.
#include "engine/physics/PhysicsCollider.h"

namespace engine {

/// A box of `size` (full edge lengths in the object's own axes, metres before scale) centred on
/// `center`. A size component at or below zero is raised to 1 mm, with a log line. A static box
/// more than 200 m across (a slab of ground) is built from its twelve triangles, which keeps rays
/// and contacts on it precise.
class BoxCollider : public PhysicsCollider {
    ENGINE_COMPONENT(BoxCollider, PhysicsCollider)
public:
    /// Full edge lengths, metres before scale (default 1 m).
    Vec3 size() const { return m_size; }
    void setSize(Vec3 s);

private:
    /// A Bullet box (or, static and very large, its triangles).
    ColliderShape buildShape(const Vec3& scale, bool movingBody) const override;

    Vec3 m_size{1.0f};
};

} // namespace engine
