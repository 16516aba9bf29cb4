/*
 * Ties a collider component's life to the physics world. Each hook looks up the PhysicsWorld of
 * the component's world and hands the work to its registry or contact tracker. m_rec, set and
 * cleared by the registry, tells whether the collider is registered.
 */
#include "engine/physics/PhysicsCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REFLECT(PhysicsCollider) {
    r.property("center", &PhysicsCollider::center, &PhysicsCollider::setCenter);
}

PhysicsCollider::~PhysicsCollider() = default;

void PhysicsCollider::setCenter(Vec3 c) {
    m_center = c;
    shapeChanged();
}

void PhysicsCollider::shapeChanged() {
    // An unregistered collider needs no mark: addCollider queues it for a build, which reads the
    // values current at that time.
    if (m_rec == nullptr) {
        return;
    }
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) {
        physics->registry().markShapeChanged(*this);
    }
}

void PhysicsCollider::onEnable() {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (physics == nullptr) {
        log().warn("collider on '{}' has no physics world to join; it collides with nothing",
                   gameObject().path());
        return;
    }
    physics->registry().addCollider(*this);
}

void PhysicsCollider::onDisable() {
    // Null when onEnable found no physics world, or when the registry was destroyed first.
    if (m_rec == nullptr) {
        return;
    }
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) {
        physics->registry().removeCollider(*this);
    }
}

void PhysicsCollider::onDestroy() {
    // A collider destroyed on its own (not with its object) still owes its partners their exits.
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) {
        physics->contacts().flushExitsFor(world(), *this);
    }
}

} // namespace engine
