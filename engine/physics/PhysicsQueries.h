#pragma once
// Questions asked of the physics world between steps (ray casts). Internal to engine/physics.
#include "engine/core/Math.h"

class btDiscreteDynamicsWorld;

namespace engine {

class GameObject;
class PhysicsRegistry;
struct RaycastHit;

/// Answers PhysicsWorld's queries against `registry`'s colliders in `dynamics` (both outlive it).
class PhysicsQueries {
public:
    PhysicsQueries(PhysicsRegistry& registry, btDiscreteDynamicsWorld& dynamics);

    /// As PhysicsWorld::raycast: pending registry changes are applied first (unless the ray is
    /// refused for a zero direction or distance), so what joined this frame is hit.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const GameObject* ignoreBody, bool hitTriggers, bool hitDynamicBodies);

private:
    PhysicsRegistry& m_registry;
    btDiscreteDynamicsWorld& m_dynamics;
};

} // namespace engine
