#pragma once
// A collider shaped by a triangle mesh: a static triangle mesh (roads, ramps, terrain) or, with
// `convex`, the convex hull of its vertices (anything that moves).
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsCollider.h"

#include <functional>
#include <memory>

namespace engine {

class GameObject;

/// A mesh collider. A triangle mesh (convex off) only works as a static collider: on a rigid body it
/// is used as its convex hull, with one log line. Without a mesh of its own it asks the mesh source
/// (the renderer registers one that returns the mesh drawn on the object); failing that it hulls the
/// object's box colliders (enabled or not: the loose-bottle case turns a boxed prop into a hull), and
/// failing that it is a 1 m cube, with a log line.
class MeshCollider : public PhysicsCollider {
    ENGINE_COMPONENT(MeshCollider, PhysicsCollider)
public:
    /// Where a mesh collider without a mesh gets one. Returns null when the object draws no mesh.
    using MeshSource = std::function<std::shared_ptr<const CollisionMesh>(const GameObject&)>;

    /// Use the convex hull of the vertices (needed for anything that moves).
    bool convex() const { return m_convex; }
    void setConvex(bool on);

    /// Uses `mesh` (shared, not copied). An invalid mesh is refused with a log line.
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    /// Copies the arrays into a new mesh.
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    /// The mesh set on this collider, or null.
    const std::shared_ptr<const CollisionMesh>& mesh() const { return m_mesh; }

    /// Sets the process-wide mesh source (null clears it).
    static void setMeshSource(MeshSource source);

private:
    /// A convex hull (convex, or on a body) or a static triangle mesh.
    ColliderShape buildShape(const Vec3& scale, bool movingBody) const override;

    std::shared_ptr<const CollisionMesh> resolveMesh() const;

    bool m_convex = false;
    std::shared_ptr<const CollisionMesh> m_mesh;
};

} // namespace engine
