#pragma once
// Conversions between the game's glm types and Bullet's. Both use the same axes and the same
// rotation formula, so values map one to one (x, y, z and the quaternion's x, y, z, w).
#include "engine/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

/// glm vector to Bullet.
inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
/// glm rotation to Bullet.
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
/// Position and rotation to a Bullet rigid transform.
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}
/// Bullet vector to glm.
inline Vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
/// Bullet rotation to glm.
inline Quat toGlm(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace engine
