#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriangleShapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Static boxes larger than this (half extent, metres) are built from triangles.
constexpr float kLargeHalfExtent = 100.0f;

} // namespace

ENGINE_REFLECT(BoxCollider) {
    r.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

void BoxCollider::setSize(Vec3 s) {
    constexpr float kMin = 0.001f;
    if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f)) {
        log().warn("box collider on '{}': size ({}, {}, {}) must be positive; using at least 1 mm",
                   gameObject().path(), s.x, s.y, s.z);
        s = glm::max(s, Vec3(kMin));
    }
    m_size = s;
    shapeChanged();
}

ColliderShape BoxCollider::buildShape(const Vec3& scale, bool movingBody) const {
    const Vec3 half = glm::max(glm::abs(m_size * scale) * 0.5f, Vec3(0.0005f));
    if (!movingBody && std::max(half.x, std::max(half.y, half.z)) > kLargeHalfExtent) {
        // A slab of road or ground: Bullet's convex box loses precision at this size.
        return makeTriangleBoxShape(half);
    }
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps the margin inside the box; small boxes need a smaller one to keep their corners.
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return {.shape = std::move(box)};
}

} // namespace engine
