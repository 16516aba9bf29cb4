#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <tuple>

namespace engine {

// ---- records -------------------------------------------------------------------------------------

namespace {

/// Which record a Bullet object's user pointer holds.
enum OwnerKind : int { kOwnerNone = 0, kOwnerBody = 1, kOwnerCollider = 2 };

// Broadphase groups. Static things never pair with each other, kinematic bodies only meet what
// moves or triggers, and triggers carried by bodies meet everything.
constexpr int kStaticSolid = 1 << 0;
constexpr int kStaticTrigger = 1 << 1;
constexpr int kDynamic = 1 << 2;
constexpr int kKinematic = 1 << 3;
constexpr int kMovingTrigger = 1 << 4;
constexpr int kAllGroups = kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kMovingTrigger;

int maskFor(int group) {
    switch (group) {
    case kStaticSolid:
        return kDynamic | kMovingTrigger;
    case kStaticTrigger:
        return kDynamic | kKinematic | kMovingTrigger;
    case kKinematic:
        return kDynamic | kStaticTrigger | kMovingTrigger;
    case kDynamic:
    case kMovingTrigger:
        return kAllGroups;
    default:
        return 0;
    }
}

/// A solid pair touches once its closest points are this near (metres); a trigger once they overlap.
constexpr float kSolidTouch = 0.01f;
/// A pair that touched keeps touching while Bullet keeps its contact points this close.
constexpr float kKeepTouching = 0.02f;

// Contacts use the average of both sides' friction and bounciness, so a collider's value means the
// same whatever it meets.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool samePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
    return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

/// World pose of a collider's shape: its object's pose moved by the (scaled) centre offset.
btTransform colliderPose(const PhysicsCollider& c) {
    const Transform& t = c.gameObject().transform();
    const Quat q = t.rotation();
    return toBt(t.position() + q * (c.center() * t.lossyScale()), q);
}

constexpr float kFriction = 0.6f;

} // namespace

struct PhysicsWorld::Contact {
    uint64_t idLo = 0;
    uint64_t idHi = 0;
    ColliderRec* lo = nullptr;
    ColliderRec* hi = nullptr;
    float distance = 0.0f;
    btVector3 point{0, 0, 0};
    btVector3 normalHiToLo{0, 1, 0};
};

struct PhysicsWorld::PairState {
    uint64_t idLo = 0;
    uint64_t idHi = 0;
    Ref<Collider> lo;
    Ref<Collider> hi;
    bool trigger = false;
};

namespace {

/// The shared shape of bodies without colliders: they move but touch nothing.
btCollisionShape& placeholderShape() {
    static btSphereShape shape(0.5f);
    return shape;
}

BodyRec* bodyOf(const btCollisionObject& o) {
    return o.getUserIndex() == kOwnerBody ? static_cast<BodyRec*>(o.getUserPointer()) : nullptr;
}
ColliderRec* colliderRecOf(const btCollisionObject& o) {
    return o.getUserIndex() == kOwnerCollider ? static_cast<ColliderRec*>(o.getUserPointer()) : nullptr;
}

} // namespace

// ---- life ------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                           m_config.get());
    m_dynamics->setGravity(toBt(m_gravity));
    // Static colliders are refreshed by hand when they move; recomputing hundreds every step is waste.
    m_dynamics->setForceUpdateAllAabbs(false);
    // Vehicles act at the start of Bullet's step (not as actions after its integration), so the
    // suspension's push and gravity meet in one integration and a standing car reads a speed of 0.
    m_dynamics->setInternalTickCallback(&PhysicsWorld::preTick, this, true);
}

void PhysicsWorld::preTick(btDynamicsWorld* world, btScalar dt) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    const auto t0 = std::chrono::steady_clock::now();
    for (auto& b : self->m_bodies) {
        if (b->inWorld && !b->appliedKinematic) {
            for (BodyAction& a : b->actions) {
                a.action->updateAction(world, dt);
            }
        }
    }
    self->m_lastActionNanos +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component left already (the world ends its objects before its systems).
    for (auto& b : m_bodies) {
        if (b->inWorld) {
            m_dynamics->removeRigidBody(b->body.get());
        }
        if (b->rb) {
            b->rb->m_rec = nullptr;
        }
    }
    for (auto& c : m_colliders) {
        if (c->object) {
            m_dynamics->removeCollisionObject(c->object.get());
        }
        if (c->collider) {
            c->collider->m_rec = nullptr;
        }
    }
    m_bodies.clear();
    m_colliders.clear();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    m_gravity = g;
    m_dynamics->setGravity(toBt(g));
    for (auto& b : m_bodies) {
        b->appliedGravityVector = Vec3(std::numeric_limits<float>::quiet_NaN()); // re-applied next step
    }
}

// ---- registration ------------------------------------------------------------------------------------

void PhysicsWorld::addCollider(PhysicsCollider& c) {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    if (c.m_rec != nullptr) {
        return;
    }
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = c.id();
    c.m_rec = rec.get();
    rec->pending = true;
    m_pending.push_back(rec.get());
    m_colliders.push_back(std::move(rec));
}

void PhysicsWorld::removeCollider(PhysicsCollider& c) {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    ColliderRec* rec = c.m_rec;
    if (rec == nullptr) {
        return;
    }
    detachCollider(*rec);
    std::erase(m_pending, rec);
    c.m_rec = nullptr;
    c.setAttachedBody(nullptr);
    std::erase_if(m_colliders, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::markShapeChanged(PhysicsCollider& c) {
    if (c.m_rec && !c.m_rec->pending) {
        c.m_rec->pending = true;
        m_pending.push_back(c.m_rec);
    }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    if (rb.m_rec != nullptr) {
        return;
    }
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->id = rb.id();
    const Transform& t = rb.gameObject().transform();
    rec->writtenPosition = t.position();
    rec->writtenRotation = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(rb.m_mass, nullptr, &placeholderShape());
    info.m_startWorldTransform = toBt(rec->writtenPosition, rec->writtenRotation);
    info.m_friction = kFriction;
    rec->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *rec->body;
    body.setUserPointer(rec.get());
    body.setUserIndex(kOwnerBody);
    body.setDamping(0.0f, 0.0f); // drag is the game's own formula, applied before each step
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rec->appliedMass = rb.m_mass;
    rec->appliedKinematic = !rb.m_kinematic; // forces the first applyBodyFlags to set everything
    rec->appliedGravityVector = Vec3(std::numeric_limits<float>::quiet_NaN());
    rec->appliedConstraints = static_cast<RigidbodyConstraints>(-1);
    rec->appliedCanSleep = !rb.canSleep;
    rb.m_rec = rec.get();
    applyBodyFlags(*rec);
    // What was set before the body existed (inside a construction scope) applies now.
    if (!rb.m_kinematic) {
        body.setLinearVelocity(toBt(rb.m_velocity));
        body.setAngularVelocity(toBt(rb.m_angularVelocity));
        body.applyCentralForce(toBt(rb.m_pendingForce));
        body.applyTorque(toBt(rb.m_pendingTorque));
        body.applyCentralImpulse(toBt(rb.m_pendingImpulse));
        body.applyTorqueImpulse(toBt(rb.m_pendingTorqueImpulse));
    }
    rb.m_pendingForce = rb.m_pendingTorque = rb.m_pendingImpulse = rb.m_pendingTorqueImpulse = Vec3(0.0f);
    rec->dirty = true;
    m_dirtyBodies.push_back(rec.get());
    m_bodies.push_back(std::move(rec));
    // Colliders below now belong to this body (or to a body nested further down).
    markSubtreeColliders(rb.gameObject());
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    BodyRec* rec = rb.m_rec;
    if (rec == nullptr) {
        return;
    }
    std::vector<BodyAction> actions;
    actions.swap(rec->actions);
    removeBodyFromWorld(*rec);
    rb.m_velocity = toGlm(rec->body->getLinearVelocity());
    rb.m_angularVelocity = toGlm(rec->body->getAngularVelocity());
    auto orphans = rec->solids;
    orphans.insert(orphans.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRec* c : orphans) {
        if (c->object) {
            removeOwnObject(*c);
        }
        c->body = nullptr;
        c->collider->setAttachedBody(nullptr);
        if (!c->pending) {
            c->pending = true;
            m_pending.push_back(c);
        }
    }
    rb.m_rec = nullptr;
    std::erase(m_dirtyBodies, rec);
    std::erase_if(m_bodies, [rec](const auto& p) { return p.get() == rec; });
    for (BodyAction& a : actions) {
        if (a.detached) {
            a.detached();
        }
    }
}

void PhysicsWorld::markSubtreeColliders(GameObject& root) {
    root.visit(false, [&](const GameObject& o) {
        for (PhysicsCollider* c : o.getComponents<PhysicsCollider>()) {
            if (c->m_rec && !c->m_rec->pending) {
                c->m_rec->pending = true;
                m_pending.push_back(c->m_rec);
            }
        }
        return true;
    });
}

BodyRec* PhysicsWorld::bodyFor(const PhysicsCollider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        for (Rigidbody* rb : o->getComponents<Rigidbody>()) {
            if (rb->m_rec) {
                return rb->m_rec;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::detachCollider(ColliderRec& rec) {
    if (rec.object) {
        removeOwnObject(rec);
    }
    if (BodyRec* body = rec.body) {
        if (std::erase(body->solids, &rec) > 0) {
            // The compound still points at the shape until the body is rebuilt.
            body->retired.push_back(std::move(rec.shape));
            if (!body->dirty) {
                body->dirty = true;
                m_dirtyBodies.push_back(body);
            }
        }
        std::erase(body->triggers, &rec);
        rec.body = nullptr;
    }
    rec.shape = {};
}

void PhysicsWorld::resolveCollider(ColliderRec& rec) {
    rec.pending = false;
    PhysicsCollider& c = *rec.collider;
    detachCollider(rec);
    BodyRec* body = bodyFor(c);
    rec.trigger = c.isTrigger;
    rec.shape = c.buildShape(c.gameObject().transform().lossyScale(), body != nullptr);
    rec.body = body;
    c.setAttachedBody(body ? &body->rb->gameObject() : nullptr);
    if (body && !rec.trigger) {
        body->solids.push_back(&rec);
        if (!body->dirty) {
            body->dirty = true;
            m_dirtyBodies.push_back(body);
        }
    } else {
        buildOwnObject(rec);
    }
}

void PhysicsWorld::buildOwnObject(ColliderRec& rec) {
    PhysicsCollider& c = *rec.collider;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(rec.shape.shape.get());
    obj->setUserPointer(&rec);
    obj->setUserIndex(kOwnerCollider);
    obj->setFriction(kFriction);
    const btTransform pose = colliderPose(c);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    int group = kStaticSolid;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (rec.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = kStaticTrigger;
    }
    if (rec.body) {
        // A trigger carried by a body follows it as a kinematic object that never pushes.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = kMovingTrigger;
        const Transform& bt = rec.body->rb->gameObject().transform();
        rec.localPose = toBt(bt.position(), bt.rotation()).inverse() * pose;
        obj->setIgnoreCollisionCheck(rec.body->body.get(), true);
        for (ColliderRec* sibling : rec.body->triggers) {
            if (sibling->object) {
                obj->setIgnoreCollisionCheck(sibling->object.get(), true);
            }
        }
        rec.body->triggers.push_back(&rec);
    }
    obj->setCollisionFlags(flags);
    if (rec.body) {
        obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Static objects never act; what touches them keeps the pair alive.
        obj->forceActivationState(ISLAND_SLEEPING);
    }
    rememberStaticPose(rec);
    rec.object = std::move(obj);
    m_dynamics->addCollisionObject(rec.object.get(), group, maskFor(group));
}

void PhysicsWorld::removeOwnObject(ColliderRec& rec) {
    if (!rec.object) {
        return;
    }
    // Bodies resting on a static collider that goes must not float where it was.
    if (!rec.body) {
        wakeTouching(*rec.object);
    }
    m_dynamics->removeCollisionObject(rec.object.get());
    rec.object.reset();
}

void PhysicsWorld::wakeTouching(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    btBroadphasePairArray& pairs = m_broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = nullptr;
        if (pairs[i].m_pProxy0 == proxy) {
            other = pairs[i].m_pProxy1;
        } else if (pairs[i].m_pProxy1 == proxy) {
            other = pairs[i].m_pProxy0;
        }
        if (other) {
            static_cast<btCollisionObject*>(other->m_clientObject)->activate(true);
        }
    }
}

void PhysicsWorld::rebuildBody(BodyRec& rec) {
    rec.dirty = false;
    removeBodyFromWorld(rec);
    std::sort(rec.solids.begin(), rec.solids.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    btRigidBody& body = *rec.body;
    const Transform& t = rec.rb->gameObject().transform();
    const btTransform bodyPose = toBt(t.position(), t.rotation());
    const btTransform toLocal = bodyPose.inverse();

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &placeholderShape();
    rec.hasShape = !rec.solids.empty();
    if (rec.solids.size() == 1) {
        const btTransform local = toLocal * colliderPose(*rec.solids[0]->collider);
        const bool identity = local.getOrigin().length2() < 1e-10f &&
                              std::abs(std::abs(local.getRotation().w()) - 1.0f) < 1e-6f;
        if (identity) {
            shape = rec.solids[0]->shape.shape.get();
        }
    }
    if (rec.hasShape && shape == &placeholderShape()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
        for (ColliderRec* c : rec.solids) {
            compound->addChildShape(toLocal * colliderPose(*c->collider), c->shape.shape.get());
        }
        shape = compound.get();
    }
    body.setCollisionShape(shape);
    rec.compound = std::move(compound);
    rec.retired.clear();
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    rec.writtenPosition = t.position();
    rec.writtenRotation = t.rotation();
    rec.appliedMass = -1.0f; // recompute the inertia for the new shape
    applyBodyFlags(rec);
    if (rec.hasShape) {
        // Sweep fast bodies so they do not pass through thin ramps and walls.
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 extent = mx - mn;
        const float smallest = std::min(extent.x(), std::min(extent.y(), extent.z()));
        body.setCcdMotionThreshold(smallest * 0.25f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    // Carried triggers keep their place relative to the body.
    for (ColliderRec* trig : rec.triggers) {
        if (trig->object) {
            trig->localPose = toLocal * colliderPose(*trig->collider);
        }
    }
    addBodyToWorld(rec);
}

void PhysicsWorld::addBodyToWorld(BodyRec& rec) {
    if (rec.inWorld) {
        return;
    }
    const int group = !rec.hasShape ? 0 : (rec.appliedKinematic ? kKinematic : kDynamic);
    m_dynamics->addRigidBody(rec.body.get(), group, maskFor(group));
    rec.inWorld = true;
}

void PhysicsWorld::removeBodyFromWorld(BodyRec& rec) {
    if (!rec.inWorld) {
        return;
    }
    m_dynamics->removeRigidBody(rec.body.get());
    rec.inWorld = false;
}

void PhysicsWorld::applyBodyFlags(BodyRec& rec) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
    if (rb.m_kinematic != rec.appliedKinematic) {
        const bool wasIn = rec.inWorld;
        removeBodyFromWorld(rec);
        rec.appliedKinematic = rb.m_kinematic;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        if (rb.m_kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(rb.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
            rec.appliedMass = -1.0f;
        }
        // Frozen where its transform says, whatever Bullet last had.
        const Transform& t = rb.gameObject().transform();
        const btTransform pose = toBt(t.position(), t.rotation());
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        rec.writtenPosition = t.position();
        rec.writtenRotation = t.rotation();
        if (wasIn) {
            addBodyToWorld(rec);
        }
    }
    if (!rec.appliedKinematic && rb.m_mass != rec.appliedMass) {
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(rb.m_mass, inertia);
        body.setMassProps(rb.m_mass, inertia);
        body.updateInertiaTensor();
        rec.appliedMass = rb.m_mass;
    }
    const Vec3 g = rb.useGravity ? m_gravity : Vec3(0.0f);
    if (rb.useGravity != rec.appliedGravity || !(g == rec.appliedGravityVector)) {
        body.setGravity(toBt(g));
        rec.appliedGravity = rb.useGravity;
        rec.appliedGravityVector = g;
    }
    if (rb.constraints != rec.appliedConstraints) {
        auto free = [&](RigidbodyConstraints f) { return hasConstraint(rb.constraints, f) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        rec.appliedConstraints = rb.constraints;
    }
    if (rb.canSleep != rec.appliedCanSleep) {
        rec.appliedCanSleep = rb.canSleep;
        if (!rec.appliedKinematic) {
            body.forceActivationState(rb.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        }
    }
}

void PhysicsWorld::flushChanges() {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    // Resolving may mark more colliders (a body joined); loop until none is left.
    while (!m_pending.empty()) {
        std::vector<ColliderRec*> batch;
        batch.swap(m_pending);
        for (ColliderRec* rec : batch) {
            if (rec->pending) {
                resolveCollider(*rec);
            }
        }
    }
    std::vector<BodyRec*> dirty;
    dirty.swap(m_dirtyBodies);
    for (BodyRec* rec : dirty) {
        if (rec->dirty) {
            rebuildBody(*rec);
        }
    }
}

void PhysicsWorld::addBodyAction(Rigidbody& body, btActionInterface* action, std::function<void()> detached) {
    if (body.m_rec == nullptr || action == nullptr) {
        log().error("physics: an action was tied to '{}', which has no registered body; ignored",
                    body.gameObject().path());
        return;
    }
    body.m_rec->actions.push_back({action, std::move(detached)});
}

void PhysicsWorld::removeBodyAction(btActionInterface* action) {
    for (auto& b : m_bodies) {
        if (std::erase_if(b->actions, [action](const BodyAction& a) { return a.action == action; }) > 0) {
            return;
        }
    }
}

// ---- the step ----------------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(World& world, float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    // A collider switched to or from trigger is rebuilt as one.
    for (auto& c : m_colliders) {
        if (c->collider->isTrigger != c->trigger && !c->pending) {
            c->pending = true;
            m_pending.push_back(c.get());
        }
    }
    flushChanges();
    syncFromTransforms(dt);

    m_stepping = true;
    m_lastActionNanos = 0;
    const auto t0 = std::chrono::steady_clock::now();
    m_dynamics->stepSimulation(dt, 0);
    const auto t1 = std::chrono::steady_clock::now();
    m_stepping = false;
    m_lastBulletNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    ++m_stepCount;

    writeBack();
    collectContacts();
    dispatchEvents(world);
}

void PhysicsWorld::syncFromTransforms(float dt) {
    for (auto& own : m_bodies) {
        BodyRec& rec = *own;
        applyBodyFlags(rec);
        if (!rec.inWorld) {
            continue;
        }
        btRigidBody& body = *rec.body;
        Transform& t = rec.rb->gameObject().transform();
        if (rec.hasMoveTarget) {
            rec.hasMoveTarget = false;
            const Vec3 p = rec.movePosition ? rec.targetPosition : t.position();
            const Quat q = rec.moveRotation ? rec.targetRotation : t.rotation();
            rec.movePosition = rec.moveRotation = false;
            t.setPositionAndRotation(p, q);
            body.setWorldTransform(toBt(t.position(), t.rotation()));
            if (!rec.appliedKinematic) {
                // A dynamic body has no sweep to make: it is placed.
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            rec.writtenPosition = t.position();
            rec.writtenRotation = t.rotation();
        } else {
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            if (!samePose(p, q, rec.writtenPosition, rec.writtenRotation)) {
                // Someone set the transform: the body jumps there (velocity kept).
                const btTransform pose = toBt(p, q);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                rec.writtenPosition = p;
                rec.writtenRotation = q;
            }
        }
        if (!rec.appliedKinematic) {
            const float drag = std::max(rec.rb->drag, 0.0f);
            const float angularDrag = std::max(rec.rb->angularDrag, 0.0f);
            if (drag > 0.0f) {
                body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + drag * dt)));
            }
            if (angularDrag > 0.0f) {
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + angularDrag * dt)));
            }
            rec.preVelocity = body.getLinearVelocity();
            rec.preAngular = body.getAngularVelocity();
            rec.preCenter = body.getCenterOfMassPosition();
        } else {
            rec.preVelocity = rec.preAngular = btVector3(0, 0, 0);
            rec.preCenter = body.getCenterOfMassPosition();
        }
        for (ColliderRec* trig : rec.triggers) {
            if (trig->object) {
                trig->object->setWorldTransform(body.getWorldTransform() * trig->localPose);
            }
        }
    }
    // Static colliders moved by the game follow. Most never move: compare local poses, and the
    // parent's world pose, computed once for a run of colliders under the same parent.
    const GameObject* cachedParent = nullptr;
    Vec3 parentPosition(0.0f);
    Quat parentRotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto& own : m_colliders) {
        ColliderRec& rec = *own;
        if (rec.body || !rec.object) {
            continue;
        }
        const GameObject& o = rec.collider->gameObject();
        const Transform& t = o.transform();
        const GameObject* parent = o.parent();
        uint64_t parentId = 0;
        Vec3 pp(0.0f);
        Quat pq(1.0f, 0.0f, 0.0f, 0.0f);
        if (parent) {
            if (parent != cachedParent) {
                cachedParent = parent;
                parentPosition = parent->transform().position();
                parentRotation = parent->transform().rotation();
            }
            parentId = parent->id();
            pp = parentPosition;
            pq = parentRotation;
        }
        if (parentId == rec.lastParentId && samePose(t.localPosition(), t.localRotation(), rec.lastLocalPosition,
                                                     rec.lastLocalRotation) &&
            samePose(pp, pq, rec.lastParentPosition, rec.lastParentRotation)) {
            continue;
        }
        rememberStaticPose(rec);
        rec.object->setWorldTransform(colliderPose(*rec.collider));
        m_dynamics->updateSingleAabb(rec.object.get());
    }
}

void PhysicsWorld::rememberStaticPose(ColliderRec& rec) {
    const GameObject& o = rec.collider->gameObject();
    const Transform& t = o.transform();
    rec.lastLocalPosition = t.localPosition();
    rec.lastLocalRotation = t.localRotation();
    const GameObject* parent = o.parent();
    rec.lastParentId = parent ? parent->id() : 0;
    rec.lastParentPosition = parent ? parent->transform().position() : Vec3(0.0f);
    rec.lastParentRotation = parent ? parent->transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::writeBack() {
    for (auto& own : m_bodies) {
        BodyRec& rec = *own;
        if (!rec.inWorld || rec.appliedKinematic || !rec.body->isActive()) {
            continue;
        }
        const btTransform& pose = rec.body->getWorldTransform();
        Transform& t = rec.rb->gameObject().transform();
        t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        // Kept as read back, so the next step sees an unchanged transform as unchanged.
        rec.writtenPosition = t.position();
        rec.writtenRotation = t.rotation();
    }
}

PhysicsCollider* PhysicsWorld::colliderAt(const btCollisionObject& object, int childIndex) const {
    if (const BodyRec* b = bodyOf(object)) {
        if (b->solids.empty()) {
            return nullptr;
        }
        if (!b->compound) {
            return b->solids[0]->collider;
        }
        if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) {
            return nullptr;
        }
        return b->solids[static_cast<size_t>(childIndex)]->collider;
    }
    if (const ColliderRec* c = colliderRecOf(object)) {
        return c->collider;
    }
    return nullptr;
}

void PhysicsWorld::collectContacts() {
    m_contacts.clear();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) {
            continue;
        }
        const btCollisionObject& a = *m->getBody0();
        const btCollisionObject& b = *m->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            PhysicsCollider* ca = colliderAt(a, pt.m_index0);
            PhysicsCollider* cb = colliderAt(b, pt.m_index1);
            if (ca == nullptr || cb == nullptr || ca == cb) {
                continue;
            }
            Contact c;
            const bool aFirst = ca->id() < cb->id();
            c.lo = aFirst ? ca->m_rec : cb->m_rec;
            c.hi = aFirst ? cb->m_rec : ca->m_rec;
            c.idLo = c.lo->id;
            c.idHi = c.hi->id;
            c.distance = pt.getDistance();
            c.point = pt.getPositionWorldOnB();
            // Bullet's normal points from B towards A.
            c.normalHiToLo = aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            m_contacts.push_back(c);
        }
    }
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        if (x.idLo != y.idLo) {
            return x.idLo < y.idLo;
        }
        if (x.idHi != y.idHi) {
            return x.idHi < y.idHi;
        }
        return x.distance < y.distance;
    });
    // Keep the deepest point of each pair.
    auto last = std::unique(m_contacts.begin(), m_contacts.end(),
                            [](const Contact& x, const Contact& y) { return x.idLo == y.idLo && x.idHi == y.idHi; });
    m_contacts.erase(last, m_contacts.end());
}

namespace {

enum class EventKind { Exit, Enter, Stay, Collision };

struct PendingEvent {
    EventKind kind;
    Ref<Collider> lo;
    Ref<Collider> hi;
    Vec3 point{0.0f};
    Vec3 normalHiToLo{0.0f, 1.0f, 0.0f};
    Vec3 velocityLo{0.0f};
    Vec3 velocityHi{0.0f};
};

Vec3 preContactVelocity(const ColliderRec& c, const btVector3& point) {
    if (c.body == nullptr) {
        return Vec3(0.0f);
    }
    const BodyRec& b = *c.body;
    return toGlm(b.preVelocity + b.preAngular.cross(point - b.preCenter));
}

bool movesDynamically(const ColliderRec& c) { return c.body && !c.body->appliedKinematic; }

void deliverCollision(World& world, Collider& self, const Collision& collision) {
    GameObject& own = self.gameObject();
    world.sendCollision(own, collision);
    GameObject* body = self.attachedBody();
    if (body && body != &own) {
        world.sendCollision(*body, collision);
    }
}

} // namespace

void PhysicsWorld::dispatchEvents(World& world) {
    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;
    std::vector<PendingEvent> stays;
    std::vector<PendingEvent> collisions;
    m_nextPairs.clear();

    auto keep = [&](const Contact& c, bool trigger) {
        m_nextPairs.push_back({c.idLo, c.idHi, c.lo->collider, c.hi->collider, trigger});
    };
    auto begin = [&](const Contact& c) {
        const bool trigger = c.lo->trigger || c.hi->trigger;
        if (trigger) {
            if (c.distance <= 0.0f) {
                enters.push_back({EventKind::Enter, c.lo->collider, c.hi->collider});
                keep(c, true);
            }
            return;
        }
        // A collision needs something that is pushed: a kinematic body only reports what it shoves.
        if (c.distance <= kSolidTouch && (movesDynamically(*c.lo) || movesDynamically(*c.hi))) {
            PendingEvent e{EventKind::Collision, c.lo->collider, c.hi->collider};
            e.point = toGlm(c.point);
            e.normalHiToLo = toGlm(c.normalHiToLo);
            e.velocityLo = preContactVelocity(*c.lo, c.point);
            e.velocityHi = preContactVelocity(*c.hi, c.point);
            collisions.push_back(std::move(e));
            keep(c, false);
        }
    };
    auto end = [&](const PairState& p) {
        if (p.trigger) {
            exits.push_back({EventKind::Exit, p.lo, p.hi});
        }
    };

    // Both lists are sorted by (idLo, idHi): walk them together.
    size_t i = 0;
    size_t j = 0;
    while (i < m_pairs.size() || j < m_contacts.size()) {
        if (j == m_contacts.size() ||
            (i < m_pairs.size() && std::tie(m_pairs[i].idLo, m_pairs[i].idHi) <
                                       std::tie(m_contacts[j].idLo, m_contacts[j].idHi))) {
            end(m_pairs[i++]);
        } else if (i == m_pairs.size() || std::tie(m_contacts[j].idLo, m_contacts[j].idHi) <
                                               std::tie(m_pairs[i].idLo, m_pairs[i].idHi)) {
            begin(m_contacts[j++]);
        } else {
            const PairState& p = m_pairs[i++];
            const Contact& c = m_contacts[j++];
            const bool trigger = c.lo->trigger || c.hi->trigger;
            if (trigger != p.trigger) {
                // Rebuilt as the other kind: the old contact ends and a new one may begin.
                end(p);
                begin(c);
            } else if (c.distance < kKeepTouching) {
                if (trigger) {
                    stays.push_back({EventKind::Stay, c.lo->collider, c.hi->collider});
                }
                keep(c, trigger);
            } else {
                end(p);
            }
        }
    }
    m_pairs.swap(m_nextPairs);

    // Handlers may change anything (even hide or destroy the partner): every delivery rechecks.
    for (auto* list : {&exits, &enters, &stays}) {
        for (const PendingEvent& e : *list) {
            const TriggerPhase phase = e.kind == EventKind::Exit    ? TriggerPhase::Exit
                                       : e.kind == EventKind::Enter ? TriggerPhase::Enter
                                                                    : TriggerPhase::Stay;
            if (Collider* lo = e.lo.get(); lo && e.hi) {
                world.deliverTrigger(*lo, *e.hi.get(), phase);
            }
            if (Collider* hi = e.hi.get(); hi && e.lo) {
                world.deliverTrigger(*hi, *e.lo.get(), phase);
            }
        }
    }
    for (const PendingEvent& e : collisions) {
        Collider* lo = e.lo.get();
        Collider* hi = e.hi.get();
        if (lo == nullptr || hi == nullptr) {
            continue;
        }
        Collision forLo;
        forLo.collider = hi;
        forLo.gameObject = hi->attachedBody() ? hi->attachedBody() : &hi->gameObject();
        forLo.relativeVelocity = e.velocityHi - e.velocityLo;
        forLo.point = e.point;
        forLo.normal = e.normalHiToLo;
        deliverCollision(world, *lo, forLo);
        lo = e.lo.get();
        hi = e.hi.get();
        if (lo == nullptr || hi == nullptr) {
            continue;
        }
        Collision forHi;
        forHi.collider = lo;
        forHi.gameObject = lo->attachedBody() ? lo->attachedBody() : &lo->gameObject();
        forHi.relativeVelocity = e.velocityLo - e.velocityHi;
        forHi.point = e.point;
        forHi.normal = -e.normalHiToLo;
        deliverCollision(world, *hi, forHi);
    }
}

void PhysicsWorld::flushExitsFor(World& world, const PhysicsCollider& gone) {
    const uint64_t id = gone.id();
    std::vector<PairState> ended;
    std::erase_if(m_pairs, [&](const PairState& p) {
        if (p.idLo != id && p.idHi != id) {
            return false;
        }
        if (p.trigger) {
            ended.push_back(p);
        }
        return true;
    });
    for (const PairState& p : ended) {
        if (Collider* lo = p.lo.get(); lo && p.hi) {
            world.deliverTrigger(*lo, *p.hi.get(), TriggerPhase::Exit);
        }
        if (Collider* hi = p.hi.get(); hi && p.lo) {
            world.deliverTrigger(*hi, *p.lo.get(), TriggerPhase::Exit);
        }
    }
}

void PhysicsWorld::objectDestroyed(World& world, GameObject& object) {
    // The object's colliders left the simulation when they were disabled; their partners still get
    // their exits now, while the colliders exist to be named.
    for (PhysicsCollider* c : object.getComponents<PhysicsCollider>()) {
        flushExitsFor(world, *c);
    }
}

// ---- queries -------------------------------------------------------------------------------------------

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const GameObject* ignore, bool triggers)
        : ClosestRayResultCallback(from, to), m_ignore(ignore), m_triggers(triggers) {
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
        // The default sub-simplex cast misses very large boxes (a road slab); GJK does not.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!m_triggers && !obj->hasContactResponse()) {
            return false;
        }
        if (m_ignore) {
            if (const BodyRec* b = bodyOf(*obj); b && &b->rb->gameObject() == m_ignore) {
                return false;
            }
            if (const ColliderRec* c = colliderRecOf(*obj); c && c->body && &c->body->rb->gameObject() == m_ignore) {
                return false;
            }
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int childIndex = -1;
    const GameObject* m_ignore;
    bool m_triggers;
};

} // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const GameObject* ignoreBody, bool hitTriggers) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0.0f)) {
        return false;
    }
    flushChanges();
    const Vec3 dir = direction / len;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    RayCallback cb(from, to, ignoreBody, hitTriggers);
    m_dynamics->rayTest(from, to, cb);
    if (!cb.hasHit() || cb.m_collisionObject == nullptr) {
        return false;
    }
    PhysicsCollider* c = colliderAt(*cb.m_collisionObject, cb.childIndex);
    if (c == nullptr) {
        return false;
    }
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = toGlm(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = c;
    const BodyRec* body = c->m_rec ? c->m_rec->body : nullptr;
    hit.rigidbody = body ? body->rb : nullptr;
    return true;
}

uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h = (h ^ p[i]) * 1099511628211ull;
        }
    };
    for (const auto& b : m_bodies) {
        const btRigidBody& body = *b->body;
        const btTransform& t = body.getWorldTransform();
        const btQuaternion q = t.getRotation();
        const float values[13] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(),
                                  q.x(), q.y(), q.z(), q.w(),
                                  body.getLinearVelocity().x(), body.getLinearVelocity().y(),
                                  body.getLinearVelocity().z(), body.getAngularVelocity().x(),
                                  body.getAngularVelocity().y(), body.getAngularVelocity().z()};
        mix(values, sizeof(values));
    }
    return h;
}

} // namespace engine
