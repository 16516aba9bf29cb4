#pragma once
// The collider kinds the physics world turns into Bullet shapes (box, sphere, capsule, mesh).
#include "engine/core/Collider.h"
#include "engine/core/Math.h"

#include <memory>

class btCollisionShape;

namespace engine {

/// A Bullet shape built for one collider, with whatever memory it points into (mesh buffers).
struct ColliderShape {
    std::shared_ptr<const void> keepAlive; ///< declared first so the shape goes before its data
    std::unique_ptr<btCollisionShape> shape;
};

/// A collider with a shape. While enabled on a shown object it is part of the physics world: part
/// of the nearest rigid body on its object or above it (a compound body when there are several),
/// or a static collider when there is none. A trigger collider reports enter/stay/exit and pushes
/// nothing. Changing the shape through the setters rebuilds it at the next physics step; the object's
/// scale is read when the shape is built.
class PhysicsCollider : public Collider {
    ENGINE_COMPONENT(PhysicsCollider, Collider)
public:
    /// Colliders leave the physics world before they are freed (onDisable).
    ~PhysicsCollider() override;

    /// Offset of the shape's centre from the object's origin, in the object's own axes (unscaled).
    Vec3 center() const { return m_center; }
    void setCenter(Vec3 c);

    /// Enabled on a shown object the collider joins the physics world (at the next step or query);
    /// disabled or hidden it leaves at once, its partners hearing their exits at the next step;
    /// destroyed, they hear them at once.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// Tells the physics world that the shape changed.
    void shapeChanged();

private:
    friend class PhysicsRegistry;
    /// Builds the Bullet shape at `scale` (the object's lossy scale). `movingBody`: the shape will
    /// belong to a dynamic or kinematic body (triangle meshes then become convex hulls). The
    /// registry calls it when the collider joins or changes.
    virtual ColliderShape buildShape(const Vec3& scale, bool movingBody) const = 0;

    Vec3 m_center{0.0f};
    struct ColliderRec* m_rec = nullptr; ///< the physics registry's record while registered
};

} // namespace engine
