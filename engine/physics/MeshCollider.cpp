/*
 * Builds the Bullet shape of a mesh collider, either a static triangle mesh or a convex hull.
 * buildShape takes its vertices from resolveMesh, which tries the collider's own mesh, the
 * process-wide source, the object's boxes and at last a cube, so it has at least one vertex to
 * work on. The setters only store the new state and call shapeChanged; the shape itself is made
 * later, when the registry asks for it.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriangleShapes.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

// Made on the first call, so a source can be registered at any point of start-up.
MeshCollider::MeshSource& meshSource() {
    static MeshCollider::MeshSource source;
    return source;
}

/// More hull points than this are reduced to keep contact generation cheap.
constexpr int kMaxHullPoints = 48;

// Scales the points first, so the hull itself carries no scale. Inner and repeated vertices count
// towards the limit: three cubes drawn with 24 vertices each give 72 points, more than 48, and are
// reduced.
std::unique_ptr<btCollisionShape> makeHull(const std::vector<Vec3>& points, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : points) {
        // False puts off the bounds update, which would otherwise run for each point; one
        // recalcLocalAabb after the loop does it.
        hull->addPoint(toBt(p * scale), false);
    }
    hull->recalcLocalAabb();
    if (hull->getNumPoints() > kMaxHullPoints) {
        btShapeHull reducer(hull.get());
        reducer.buildHull(hull->getMargin());
        auto reduced = std::make_unique<btConvexHullShape>();
        for (int i = 0; i < reducer.numVertices(); ++i) {
            reduced->addPoint(reducer.getVertexPointer()[i], false);
        }
        reduced->recalcLocalAabb();
        hull = std::move(reduced);
    }
    hull->optimizeConvexHull();
    // Bullet grows a hull by its margin; keep props close to their drawn size.
    hull->setMargin(0.01f);
    return hull;
}

} // namespace

ENGINE_REFLECT(MeshCollider) {
    r.property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

void MeshCollider::setConvex(bool on) {
    m_convex = on;
    shapeChanged();
}

// Null passes the check and clears the mesh, so the next build falls back to the other sources. A
// refused mesh changes nothing and triggers no rebuild.
void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    if (mesh && !mesh->valid()) {
        log().error(
            "mesh collider on '{}': the mesh has indices outside its {} vertices or a partial triangle; "
            "keeping the previous mesh",
            gameObject().path(), mesh->vertices.size());
        return;
    }
    m_mesh = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    setMesh(std::move(mesh));
}

// Shapes already built stay as they are; the new source is asked the next time a collider needs
// one.
void MeshCollider::setMeshSource(MeshSource source) {
    meshSource() = std::move(source);
}

// Never returns null or a mesh without vertices, which buildShape relies on. The box and cube
// fallbacks carry no indices, so they end up as hulls even with convex off.
std::shared_ptr<const CollisionMesh> MeshCollider::resolveMesh() const {
    if (m_mesh && !m_mesh->vertices.empty()) {
        return m_mesh;
    }
    if (meshSource()) {
        // This mesh did not pass through setMesh, so its indices are checked here.
        if (auto drawn = meshSource()(gameObject()); drawn && !drawn->vertices.empty() && drawn->valid()) {
            return drawn;
        }
    }
    // A prop that had a box stands in for its own shape: hull the boxes' corners.
    auto fromBoxes = std::make_shared<CollisionMesh>();
    for (const BoxCollider* box : gameObject().getComponents<BoxCollider>()) {
        const Vec3 half = box->size() * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                            (corner & 4) ? 1.0f : -1.0f);
            // Each bit of `corner` picks the side on one axis: corner 5 (binary 101) of a box
            // sized 2, 4, 6 around the origin gives (1, -2, 3).
            fromBoxes->vertices.push_back(box->center() + half * sign);
        }
    }
    if (!fromBoxes->vertices.empty()) {
        return fromBoxes;
    }
    log().warn("mesh collider on '{}' has no mesh; using a 1 m cube", gameObject().path());
    for (int corner = 0; corner < 8; ++corner) {
        fromBoxes->vertices.emplace_back((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                         (corner & 4) ? 0.5f : -0.5f);
    }
    return fromBoxes;
}

ColliderShape MeshCollider::buildShape(const Vec3& scale, bool movingBody) const {
    const std::shared_ptr<const CollisionMesh> mesh = resolveMesh();
    const bool hasTriangles = !mesh->indices.empty();
    if (m_convex || movingBody || !hasTriangles) {
        // Warns only when real triangles are given up, not when a hull was asked for or there are
        // no triangles.
        if (!m_convex && movingBody && hasTriangles) {
            log().warn("mesh collider on '{}': a triangle mesh cannot move; using its convex hull",
                       gameObject().path());
        }
        // No keepAlive is needed, since Bullet's hull shape holds its own copy of the points.
        return {.shape = makeHull(mesh->vertices, scale)};
    }
    std::vector<Vec3> scaled;
    scaled.reserve(mesh->vertices.size());
    for (const Vec3& v : mesh->vertices) {
        scaled.push_back(v * scale);
    }
    return makeTriangleMeshShape(std::move(scaled), mesh->indices);
}

} // namespace engine
