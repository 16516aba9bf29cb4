/*
 * Stores only the local pose and works out world values by recursing through the parents on each
 * call, with nothing cached, so a read costs more the deeper the object sits. World setters undo
 * the parent's current transform and store the local result.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const Transform* Transform::parentTransform() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::localToWorld() const {
    // Acts on a point from right to left: scale, rotate, translate, then the parent's matrix.
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    const Transform* p = parentTransform();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    const Transform* p = parentTransform();
    return p ? Vec3(p->localToWorld() * Vec4(m_localPosition, 1.0f)) : m_localPosition;
}

void Transform::setPosition(const Vec3& pos) {
    const Transform* p = parentTransform();
    // Needs an invertible parent matrix, so no zero scale further up. Under an unrotated parent at
    // x = 10 with scale 2, world x = 14 is stored as 2.
    m_localPosition = p ? Vec3(glm::inverse(p->localToWorld()) * Vec4(pos, 1.0f)) : pos;
}

Quat Transform::rotation() const {
    const Transform* p = parentTransform();
    return p ? glm::normalize(p->rotation() * m_localRotation) : m_localRotation;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parentTransform();
    m_localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& pos, const Quat& q) {
    setPosition(pos);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

void Transform::rotate(const Vec3& degrees, Space space) {
    const Quat q = eulerToQuat(degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case puts q on the
        // left of the world rotation.
        m_localRotation = glm::normalize(m_localRotation * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    // An axis shorter than about 1e-6 gives no dependable direction to normalize, so the rotation
    // is left as it is.
    if (glm::dot(axis, axis) < 1e-12f) {
        return;
    }
    const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        m_localRotation = glm::normalize(m_localRotation * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    setRotation(lookRotation(target - position(), worldUp));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

} // namespace engine
