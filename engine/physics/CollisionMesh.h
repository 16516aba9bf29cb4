#pragma once
// Triangle data for mesh colliders.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Vertices (object space, metres) and triangles (three indices each) of a collision mesh. Shared
/// between colliders by pointer; treat it as immutable once handed to a collider.
struct CollisionMesh {
    /// Object-space points, metres.
    std::vector<Vec3> vertices;
    /// Three vertex indices per triangle (may be empty for a convex hull of the points).
    std::vector<uint32_t> indices;

    /// Indices outside the vertex list, or a count that is not a multiple of three.
    bool valid() const;
};

} // namespace engine
