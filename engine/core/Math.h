#pragma once
// Vector and rotation helpers in the game's coordinate convention: +X right, +Y up, +Z forward
// (left-handed, as phone engines use). A positive angle about +Y turns +Z towards +X.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// Rotation from Euler angles in degrees, applied Z first, then X, then Y (yaw last).
Quat eulerToQuat(const Vec3& degrees);

/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of eulerToQuat.
Vec3 quatToEuler(const Quat& q);

/// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as possible.
/// A zero `forward` gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

/// Linear interpolation with t clamped to 0..1.
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerp(float a, float b, float t);

/// Spherical interpolation of rotations with t clamped to 0..1 (shortest path).
Quat slerp(const Quat& a, const Quat& b, float t);

/// Angle in degrees between two rotations (0..180).
float angleBetween(const Quat& a, const Quat& b);

/// Moves `current` towards `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);

/// Clamps to 0..1.
inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace engine
