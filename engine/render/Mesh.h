#pragma once
// Geometry on the CPU: what a mesh renderer draws. Procedural shapes for the test ground and props.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A triangle list split into sub-meshes, one per material slot of the renderer that draws it.
/// Meshes are shared assets (std::shared_ptr): every renderer using one draws the same geometry.
/// After changing the arrays, call markChanged() so the GPU copy is refreshed.
class Mesh {
public:
    /// A run of `indices` drawn with one material slot.
    struct SubMesh {
        uint32_t firstIndex = 0; ///< offset into indices
        uint32_t indexCount = 0; ///< a multiple of 3
    };

    std::string name;           ///< for logs
    std::vector<Vec3> vertices; ///< positions, object space, metres
    std::vector<Vec3> normals;  ///< one per vertex, unit length
    std::vector<Vec2> uvs;      ///< one per vertex (may be empty: zeros are used)
    /// Triangles wound so that cross(b - a, c - a) points out of the surface (clockwise seen from
    /// outside in the game's left-handed frame).
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes; ///< empty means one sub-mesh covering every index

    /// Unique id of this mesh for the life of the process (GPU caches key on it).
    uint64_t id() const { return m_id; }
    /// Increases on markChanged(); the GPU copy is rebuilt when it differs.
    uint64_t version() const { return m_version; }
    void markChanged() { ++m_version; }

    /// Number of sub-meshes (at least 1 when there are indices).
    size_t subMeshCount() const;
    /// The sub-mesh at `i`; the whole index list when subMeshes is empty.
    SubMesh subMesh(size_t i) const;
    /// Smallest box holding every vertex (zero box for an empty mesh).
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    /// Radius of the sphere around the bounds' centre holding every vertex.
    float boundingRadius() const;
    /// True when arrays agree: normals (and uvs when present) match vertices, indices in range,
    /// whole triangles, sub-meshes inside the index list. Logs the first problem found.
    bool validate() const;

    /// Appends another mesh's triangles as new vertices, transformed by `m` (normals by its
    /// rotation part). Sub-meshes are not touched: callers build them from index counts.
    void append(const Mesh& other, const Mat4& m = Mat4(1.0f));
    /// Appends one flat quad a, b, c, d (in order around its edge) facing `normal`; the winding is
    /// fixed up to face `normal` whichever way round the corners were given.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal);
    /// Appends one flat triangle facing `normal` (winding fixed up as for addQuad).
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal);
    /// Ends the current sub-mesh at the present index count: everything since the previous
    /// closeSubMesh() becomes the next material slot.
    void closeSubMesh();

    // ---- procedural shapes; every one is centred as described and has flat-shaded faces ----
    /// Box of `size` centred on the origin: 24 vertices, 36 indices.
    static std::shared_ptr<Mesh> box(const Vec3& size = Vec3(1.0f));
    /// Upright cylinder (axis +Y) centred on the origin, with caps; `segments` >= 3 (clamped).
    /// Side: 4 vertices per segment; caps: a fan of `segments` triangles each.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// Ramp: a box of `size` whose top rises from the back (-Z, height 0) to the front (+Z, full
    /// height), sitting on y = 0 and centred in X and Z: 18 vertices, 24 indices (bottom, front,
    /// slope, two side triangles).
    static std::shared_ptr<Mesh> wedge(const Vec3& size = Vec3(1.0f));
    /// Flat ground in the XZ plane at y = 0 facing +Y, `size` wide and deep, split into
    /// `divisions` x `divisions` cells (>= 1); uvs repeat once per `uvTile` metres.
    static std::shared_ptr<Mesh> plane(const Vec2& size = Vec2(10.0f), int divisions = 1,
                                       float uvTile = 0.0f);

private:
    static uint64_t nextId();
    uint64_t m_id = nextId();
    uint64_t m_version = 1;
};

} // namespace engine
