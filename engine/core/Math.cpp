#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) {
        w += 360.0f;
    }
    // fmod can hand back 360 for tiny negative inputs after the addition.
    return w >= 360.0f ? 0.0f : w;
}

} // namespace

Quat eulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 quatToEuler(const Quat& q) {
    // Worked in double: a hair from straight up or down, yaw and roll hang on tiny matrix entries,
    // and float rounding there turned the rotation read back by up to a fifth of a degree.
    const glm::dquat d = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    // m = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::dmat3 m = glm::mat3_cast(d);
    const double sinX = std::clamp(-m[2][1], -1.0, 1.0);
    const double cosX = std::hypot(m[0][1], m[1][1]);
    const double x = std::atan2(sinX, cosX);
    double y = 0.0;
    double z = 0.0;
    if (cosX > 1e-5) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis, put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    // Wrapped after narrowing, so a value just under 360 cannot round up to 360.
    return {wrapDegrees(static_cast<float>(glm::degrees(x))),
            wrapDegrees(static_cast<float>(glm::degrees(y))),
            wrapDegrees(static_cast<float>(glm::degrees(z)))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) {
        return Quat(1, 0, 0, 0);
    }
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

float angleBetween(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation's half-angle: acos of a dot product near 1 cannot tell
    // rotations less than about 0.04 degrees apart from equal ones.
    const Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float s = glm::length(Vec3(r.x, r.y, r.z));
    return glm::degrees(2.0f * std::atan2(s, std::fabs(r.w)));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace engine
