#pragma once
// What a ray cast reports.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// The nearest hit of a ray.
struct RaycastHit {
    Vec3 point{0.0f};               ///< world hit point
    Vec3 normal{0.0f, 1.0f, 0.0f};  ///< surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;          ///< metres from the origin
    Collider* collider = nullptr;   ///< the collider hit
    Rigidbody* rigidbody = nullptr; ///< its rigid body, or null for a static collider
    /// The collider's object.
    GameObject* gameObject() const;
};

} // namespace engine
