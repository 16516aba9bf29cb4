/*
 * Turns a radius and an object's scale into a Bullet sphere, with setRadius keeping the stored
 * radius positive and reporting each change through shapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(SphereCollider) {
    r.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void SphereCollider::setRadius(float r) {
    // Negated so that NaN, which fails the comparison, is replaced too.
    if (!(r > 0.0f)) {
        log().warn("sphere collider on '{}': radius {} must be positive; using 1 mm", gameObject().path(), r);
        r = 0.001f;
    }
    m_radius = r;
    shapeChanged();
}

ColliderShape SphereCollider::buildShape(const Vec3& scale, bool /*movingBody*/) const {
    const Vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; zero scale still gives 0.0005.
    const float r = std::max(m_radius * std::max(s.x, std::max(s.y, s.z)), 0.0005f);
    return {.shape = std::make_unique<btSphereShape>(r)};
}

} // namespace engine
