/*
 * Builds the Bullet world and its helper parts, then drives them once per fixed step. A step
 * brings the registry up to date, copies transforms into Bullet, simulates, copies poses back and
 * finally reports contacts. The registry holds the body and collider records the other parts work
 * from, so it must be flushed before they read it. Vehicle actions run from a callback inside
 * Bullet's step. Gravity, actions, counts and ray casts are passed on to the part that handles
 * them.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/TransformSync.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>

namespace engine {

namespace {

// Contacts use the average of both sides' friction and bounciness, so a collider's value means the
// same whatever it meets.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.2 against 0.8 gives 0.5, where Bullet's default product would give 0.16.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // Bounciness 0 against 0.6 gives 0.3; Bullet's default product would let a single zero cancel
    // the bounce.
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    // These two callbacks are Bullet globals, so they apply to every Bullet world in the process,
    // not just this one.
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    // Each Bullet object keeps raw pointers to the ones passed to it, so they are created in
    // dependency order and must outlive the dynamics world.
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                           m_solver.get(), m_config.get());
    m_registry = std::make_unique<PhysicsRegistry>(*m_dynamics);
    m_sync = std::make_unique<TransformSync>(*m_registry, *m_dynamics);
    m_contacts = std::make_unique<ContactTracker>();
    m_queries = std::make_unique<PhysicsQueries>(*m_registry, *m_dynamics);
    // Bullet's world and the registry each hold a gravity value; this starts them off equal, and
    // setGravity changes both.
    m_dynamics->setGravity(toBt(m_registry->gravity()));
    // Static colliders are refreshed by hand when they move; recomputing hundreds every step is waste.
    m_dynamics->setForceUpdateAllAabbs(false);
    // Vehicles act at the start of Bullet's step (not as actions after its integration), so the
    // suspension's push and gravity meet in one integration and a standing car reads a speed of 0.
    m_dynamics->setInternalTickCallback(&PhysicsWorld::preTick, this, true);
}

// The registry takes what is left out of Bullet before the Bullet world goes (member order).
PhysicsWorld::~PhysicsWorld() = default;

// Runs inside stepSimulation, while the registry is marked as stepping, so an action must not add
// or remove bodies or colliders. The user info is the `this` given to setInternalTickCallback.
void PhysicsWorld::preTick(btDynamicsWorld* world, btScalar dt) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& b : self->m_registry->bodies()) {
        // Actions wait while their body is out of the Bullet world or was last applied as
        // kinematic; they stay attached and resume afterwards.
        if (b->inWorld && !b->appliedKinematic) {
            for (BodyAction& a : b->actions) {
                a.action->updateAction(world, dt);
            }
        }
    }
    // Adds to the total that fixedStep resets before stepping, so it stays a part of the Bullet
    // time measured there.
    self->m_lastActionNanos +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
}

Vec3 PhysicsWorld::gravity() const {
    return m_registry->gravity();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    m_dynamics->setGravity(toBt(g));
    m_registry->setGravity(g);
}

void PhysicsWorld::flushChanges() {
    m_registry->flushChanges();
}

void PhysicsWorld::addBodyAction(Rigidbody& body, btActionInterface* action, std::function<void()> detached) {
    m_registry->addBodyAction(body, action, std::move(detached));
}

void PhysicsWorld::removeBodyAction(btActionInterface* action) {
    m_registry->removeBodyAction(action);
}

size_t PhysicsWorld::bodyCount() const {
    return m_registry->bodies().size();
}
size_t PhysicsWorld::colliderCount() const {
    return m_registry->colliders().size();
}

// ---- the step ----------------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(World& world, float dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(dt > 0.0f)) {
        return;
    }
    // Must come before the flush, which does the rebuilding; the other way round, a switched
    // trigger would stay the old kind for this step.
    m_registry->markSwitchedTriggers();
    m_registry->flushChanges();
    m_sync->readTransforms(dt);

    m_registry->setStepping(true);
    m_lastActionNanos = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // With zero substeps Bullet takes dt as one variable step, keeping no leftover time, so
    // preTick runs once per call.
    m_dynamics->stepSimulation(dt, 0);
    const auto t1 = std::chrono::steady_clock::now();
    m_registry->setStepping(false);
    m_lastBulletNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    ++m_stepCount;

    // Stepping is already switched off here, so code reached by the contact callbacks may change
    // bodies and colliders without asserting. Poses are written first, so those callbacks see the
    // transforms of the finished step.
    m_sync->writeTransforms();
    // Pairs are read from Bullet in full before delivery begins, because handlers may alter the
    // world.
    m_contacts->collect(*m_dispatcher, *m_registry);
    m_contacts->deliver(world);
}

void PhysicsWorld::objectDestroyed(World& world, GameObject& object) {
    // The object's colliders left the simulation when they were disabled; their partners still get
    // their exits now, while the colliders exist to be named.
    for (PhysicsCollider* c : object.getComponents<PhysicsCollider>()) {
        m_contacts->flushExitsFor(world, *c);
    }
}

// ---- queries and checks ------------------------------------------------------------------------------

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const GameObject* ignoreBody, bool hitTriggers, bool hitDynamicBodies) {
    return m_queries->raycast(origin, direction, maxDistance, hit, ignoreBody, hitTriggers, hitDynamicBodies);
}

// Folds in one byte at a time by xor and multiply, in the FNV-1a manner, so the order of bodies
// matters as well as their values. With no bodies the start value is returned.
uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h = (h ^ p[i]) * 1099511628211ull;
        }
    };
    for (const auto& b : m_registry->bodies()) {
        const btRigidBody& body = *b->body;
        const btTransform& t = body.getWorldTransform();
        const btQuaternion q = t.getRotation();
        // Three position, four rotation, three linear and three angular values make 13 floats
        // without padding. Raw bits are compared, so 0.0 and -0.0 hash differently.
        const float values[13] = {t.getOrigin().x(),
                                  t.getOrigin().y(),
                                  t.getOrigin().z(),
                                  q.x(),
                                  q.y(),
                                  q.z(),
                                  q.w(),
                                  body.getLinearVelocity().x(),
                                  body.getLinearVelocity().y(),
                                  body.getLinearVelocity().z(),
                                  body.getAngularVelocity().x(),
                                  body.getAngularVelocity().y(),
                                  body.getAngularVelocity().z()};
        mix(values, sizeof(values));
    }
    return h;
}

} // namespace engine
