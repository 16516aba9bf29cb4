#pragma once
// Builds Bullet triangle-mesh shapes that own their data. Internal to engine/physics.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsCollider.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A static triangle mesh of `vertices` (already scaled) and `indices` (three per triangle); the
/// returned keepAlive holds the arrays the shape points into.
ColliderShape makeTriangleMeshShape(std::vector<Vec3> vertices, const std::vector<uint32_t>& indices);

/// The twelve triangles of a box of `halfExtents` around the origin, as a static triangle mesh. Rays
/// and contacts against very large convex boxes lose precision; triangles do not.
ColliderShape makeTriangleBoxShape(const Vec3& halfExtents);

} // namespace engine
