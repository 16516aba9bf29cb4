/*
 * Clamps a capsule's dimensions as they are set and turns them into a Bullet capsule under the
 * object's scale. Each setter stores its value, then calls shapeChanged(); buildShape reads the
 * stored fields and changes none of them.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(CapsuleCollider) {
    r.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    r.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    r.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

void CapsuleCollider::setRadius(float r) {
    // Written as a negated test so that NaN, which fails every comparison, is replaced too.
    if (!(r > 0.0f)) {
        log().warn("capsule collider on '{}': radius {} must be positive; using 1 mm", gameObject().path(),
                   r);
        r = 0.001f;
    }
    m_radius = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!(h >= 0.0f)) {
        log().warn("capsule collider on '{}': height {} must not be negative; using 0", gameObject().path(),
                   h);
        h = 0.0f;
    }
    m_height = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis a) {
    m_direction = a;
    shapeChanged();
}

ColliderShape CapsuleCollider::buildShape(const Vec3& scale, bool /*movingBody*/) const {
    // A mirrored object has negative scale; only its magnitude matters here.
    const Vec3 s = glm::abs(scale);
    float along = s.y;
    float across = std::max(s.x, s.z);
    if (m_direction == Axis::X) {
        along = s.x;
        across = std::max(s.y, s.z);
    } else if (m_direction == Axis::Z) {
        along = s.z;
        across = std::max(s.x, s.y);
    }
    // The larger of the two cross scales wins, since the caps must stay round.
    const float radius = std::max(m_radius * across, 0.0005f);
    // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. With a
    // cross scale of 3 the radius is 1.5, and 2 - 3 is raised to 0, a sphere.
    const float cylinder = std::max(m_height * along - 2.0f * radius, 0.0f);
    std::unique_ptr<btCollisionShape> shape;
    switch (m_direction) {
    case Axis::X:
        shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        break;
    case Axis::Y:
        shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    case Axis::Z:
        shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        break;
    }
    return {.shape = std::move(shape)};
}

} // namespace engine
