/*
 * Keeps the Bullet side of registered colliders and rigid bodies, updating it in batches. Changes
 * to components mostly queue records in m_pending and m_dirtyBodies. flushChanges then resolves
 * the pending colliders, giving each a place among a body's solids or a Bullet object of its own,
 * and afterwards rebuilds the dirty bodies. The order matters: resolving marks bodies dirty, and a
 * rebuild needs finished shapes. Records sit behind unique_ptr, so raw pointers to them in
 * components, queues and Bullet objects survive vector growth. Adding, removing and flushing
 * assert that Bullet is not stepping.
 */
#include "engine/physics/PhysicsRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformSync.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

/// The shared shape of bodies without colliders: they move but touch nothing.
btCollisionShape& placeholderShape() {
    // Its address also tells rebuildBody that no real shape has been chosen yet.
    static btSphereShape shape(0.5f);
    return shape;
}

// Bullet by default multiplies the friction of both sides, so two of these objects meet with 0.6 *
// 0.6 = 0.36.
constexpr float kFriction = 0.6f;

} // namespace

PhysicsRegistry::PhysicsRegistry(btDiscreteDynamicsWorld& dynamics) : m_dynamics(dynamics) {}

// Takes out whatever is still registered, so m_dynamics has to outlive the registry.
PhysicsRegistry::~PhysicsRegistry() {
    // Normally every component left already (the world ends its objects before its systems).
    for (auto& b : m_bodies) {
        if (b->inWorld) {
            m_dynamics.removeRigidBody(b->body.get());
        }
        if (b->rb) {
            b->rb->m_rec = nullptr;
        }
    }
    for (auto& c : m_colliders) {
        if (c->object) {
            m_dynamics.removeCollisionObject(c->object.get());
        }
        if (c->collider) {
            // With m_rec null the component counts as unregistered and its later calls do not
            // reach for a freed record.
            c->collider->m_rec = nullptr;
        }
    }
    // Bodies go before the collider records, which own the shapes the bodies point at.
    m_bodies.clear();
    m_colliders.clear();
}

// NaN equals nothing, not even itself, so applyBodyFlags sees a difference for each body and hands
// Bullet the new vector.
void PhysicsRegistry::setGravity(const Vec3& g) {
    m_gravity = g;
    for (auto& b : m_bodies) {
        b->appliedGravityVector = Vec3(std::numeric_limits<float>::quiet_NaN()); // re-applied next step
    }
}

// Only makes and queues the record. The shape and the Bullet object wait for flushChanges, when
// the body above the collider can be looked up. A second call does nothing.
void PhysicsRegistry::addCollider(PhysicsCollider& c) {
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

void PhysicsRegistry::removeCollider(PhysicsCollider& c) {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    ColliderRec* rec = c.m_rec;
    if (rec == nullptr) {
        return;
    }
    detachCollider(*rec);
    // The queue holds raw pointers, so the record must leave it before it is freed below.
    std::erase(m_pending, rec);
    c.m_rec = nullptr;
    c.setAttachedBody(nullptr);
    std::erase_if(m_colliders, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsRegistry::markShapeChanged(PhysicsCollider& c) {
    if (c.m_rec) {
        markPending(*c.m_rec);
    }
}

// isTrigger is a plain field with no setter to report a change, so it is compared with the value
// the collider was built with.
void PhysicsRegistry::markSwitchedTriggers() {
    for (auto& c : m_colliders) {
        if (c->collider->isTrigger != c->trigger) {
            markPending(*c);
        }
    }
}

// The flag keeps a record from being queued twice, however many changes arrive before the next
// flush.
void PhysicsRegistry::markPending(ColliderRec& rec) {
    if (!rec.pending) {
        rec.pending = true;
        m_pending.push_back(&rec);
    }
}

void PhysicsRegistry::markDirty(BodyRec& body) {
    if (!body.dirty) {
        body.dirty = true;
        m_dirtyBodies.push_back(&body);
    }
}

// Creates the Bullet body with the placeholder shape but does not put it in the world; as a dirty
// body it gets its real shape and joins at the next flush. Velocities, forces and impulses stored
// in the component are carried over.
void PhysicsRegistry::addBody(Rigidbody& rb) {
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
    // Without this flag Bullet would overwrite the body's own gravity with the world's each time
    // the body is added again.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rec->appliedMass = rb.m_mass;
    rec->appliedKinematic = !rb.m_kinematic; // forces the first applyBodyFlags to set everything
    rec->appliedGravityVector = Vec3(std::numeric_limits<float>::quiet_NaN());
    rec->appliedConstraints = static_cast<RigidbodyConstraints>(-1);
    rec->appliedCanSleep = !rb.canSleep;
    rb.m_rec = rec.get();
    // Must come before the stored velocities and forces are applied: the forced kinematic change
    // in it zeroes both, and impulses need the mass it sets.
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
    // Cleared for a kinematic body as well, where what was stored is dropped.
    rb.m_pendingForce = rb.m_pendingTorque = rb.m_pendingImpulse = rb.m_pendingTorqueImpulse = Vec3(0.0f);
    rec->dirty = true;
    m_dirtyBodies.push_back(rec.get());
    m_bodies.push_back(std::move(rec));
    // Colliders below now belong to this body (or to a body nested further down).
    markSubtreeColliders(rb.gameObject());
}

// Frees the body but not its colliders: they are queued again and, at the next flush, join a body
// further up or become static.
void PhysicsRegistry::removeBody(Rigidbody& rb) {
    ENGINE_ASSERT(!m_stepping, "the physics world changed while Bullet was stepping");
    BodyRec* rec = rb.m_rec;
    if (rec == nullptr) {
        return;
    }
    std::vector<BodyAction> actions;
    // Moved out so the callbacks outlive the record. They run last, once the registry no longer
    // knows the body.
    actions.swap(rec->actions);
    removeBodyFromWorld(*rec);
    // Saved before the Bullet body is freed; addBody gives these velocities back to a
    // non-kinematic body if the component registers again.
    rb.m_velocity = toGlm(rec->body->getLinearVelocity());
    rb.m_angularVelocity = toGlm(rec->body->getAngularVelocity());
    auto orphans = rec->solids;
    orphans.insert(orphans.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRec* c : orphans) {
        // Done while c->body is still set, so that removeOwnObject treats it as a carried trigger
        // and wakes nothing.
        if (c->object) {
            removeOwnObject(*c);
        }
        c->body = nullptr;
        c->collider->setAttachedBody(nullptr);
        markPending(*c);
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

// Also marks colliders under a nested body; bodyFor finds the nearer body for those again.
void PhysicsRegistry::markSubtreeColliders(GameObject& root) {
    root.visit(false, [&](const GameObject& o) {
        for (PhysicsCollider* c : o.getComponents<PhysicsCollider>()) {
            if (c->m_rec) {
                markPending(*c->m_rec);
            }
        }
        return true;
    });
}

// Walks from the collider's own object upwards and takes the first registered body. A Rigidbody
// without a record is passed over, so the collider may belong to one higher up.
BodyRec* PhysicsRegistry::bodyFor(const PhysicsCollider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        for (Rigidbody* rb : o->getComponents<Rigidbody>()) {
            if (rb->m_rec) {
                return rb->m_rec;
            }
        }
    }
    return nullptr;
}

// Undoes what resolveCollider set up and leaves the record empty, ready to be resolved again or
// freed. The own object goes first, while rec.body still tells a static collider from a carried
// trigger and the shape it points at still exists.
void PhysicsRegistry::detachCollider(ColliderRec& rec) {
    if (rec.object) {
        removeOwnObject(rec);
    }
    if (BodyRec* body = rec.body) {
        if (std::erase(body->solids, &rec) > 0) {
            // The compound still points at the shape until the body is rebuilt.
            body->retired.push_back(std::move(rec.shape));
            markDirty(*body);
        }
        std::erase(body->triggers, &rec);
        rec.body = nullptr;
    }
    rec.shape = {};
}

// Builds a collider anew from its component's current state. A solid under a body gets no Bullet
// object and becomes part of the body's shape; a trigger, or a solid without a body, gets its own
// object.
void PhysicsRegistry::resolveCollider(ColliderRec& rec) {
    // Cleared first, so that a change marked from here on queues the record again.
    rec.pending = false;
    PhysicsCollider& c = *rec.collider;
    detachCollider(rec);
    BodyRec* body = bodyFor(c);
    rec.trigger = c.isTrigger;
    rec.shape = c.buildShape(c.gameObject().transform().lossyScale(), body != nullptr);
    // Set before buildOwnObject, which reads it to choose between a static and a carried object.
    rec.body = body;
    c.setAttachedBody(body ? &body->rb->gameObject() : nullptr);
    if (body && !rec.trigger) {
        body->solids.push_back(&rec);
        markDirty(*body);
    } else {
        buildOwnObject(rec);
    }
}

// Makes the separate Bullet object of a static collider or a trigger. The group and flags are
// worked out first, because the group is handed over when the object is added to the world.
void PhysicsRegistry::buildOwnObject(ColliderRec& rec) {
    PhysicsCollider& c = *rec.collider;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(rec.shape.shape.get());
    obj->setUserPointer(&rec);
    obj->setUserIndex(kOwnerCollider);
    obj->setFriction(kFriction);
    const btTransform pose = TransformSync::colliderPose(c);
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
        // The collider's pose as seen from the body: with the body at x = 10 and the collider at x
        // = 12, both unrotated, it is +2, which puts the collider at 22 once the body is at 20.
        rec.localPose = toBt(bt.position(), bt.rotation()).inverse() * pose;
        // A trigger must not report the body that carries it, nor the triggers that travel with
        // it.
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
    TransformSync::rememberStaticPose(rec);
    rec.object = std::move(obj);
    m_dynamics.addCollisionObject(rec.object.get(), group, maskFor(group));
}

// Waking comes before the removal, because Bullet drops the object's broadphase proxy and its
// pairs along with it.
void PhysicsRegistry::removeOwnObject(ColliderRec& rec) {
    if (!rec.object) {
        return;
    }
    // Bodies resting on a static collider that goes must not float where it was.
    if (!rec.body) {
        wakeTouching(*rec.object);
    }
    m_dynamics.removeCollisionObject(rec.object.get());
    rec.object.reset();
}

// Searches the broadphase pairs for those that include this object and activates the other side.
// The pairs come from overlapping bounding boxes, so bodies that are merely near wake too.
void PhysicsRegistry::wakeTouching(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    btBroadphasePairArray& pairs =
        m_dynamics.getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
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

// Gives a body the shape its current solids make up and puts it back in the world. It is taken out
// first because its group and bounds may change with the shape.
void PhysicsRegistry::rebuildBody(BodyRec& rec) {
    rec.dirty = false;
    removeBodyFromWorld(rec);
    // Order by id makes the children independent of the order in which colliders were resolved.
    // colliderAt depends on solids and compound children sharing the same indices.
    std::sort(rec.solids.begin(), rec.solids.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    btRigidBody& body = *rec.body;
    const Transform& t = rec.rb->gameObject().transform();
    const btTransform bodyPose = toBt(t.position(), t.rotation());
    const btTransform toLocal = bodyPose.inverse();

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &placeholderShape();
    rec.hasShape = !rec.solids.empty();
    if (rec.solids.size() == 1) {
        const btTransform local = toLocal * TransformSync::colliderPose(*rec.solids[0]->collider);
        // A lone collider that sits on the body's origin is used without a compound. The offset
        // must be under 0.00001 and |w| within 0.000001 of 1, a turn of about 0.16 degrees; abs is
        // taken because q and -q are the same rotation.
        const bool identity = local.getOrigin().length2() < 1e-10f &&
                              std::abs(std::abs(local.getRotation().w()) - 1.0f) < 1e-6f;
        if (identity) {
            shape = rec.solids[0]->shape.shape.get();
        }
    }
    if (rec.hasShape && shape == &placeholderShape()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
        for (ColliderRec* c : rec.solids) {
            compound->addChildShape(toLocal * TransformSync::colliderPose(*c->collider),
                                    c->shape.shape.get());
        }
        shape = compound.get();
    }
    body.setCollisionShape(shape);
    // The old compound goes only after the body points at the new shape, and the retired shapes
    // only after the compound that referred to them.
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
        // Both values follow the thinnest side of the shape's bounds: at 0.4 m, sweeping starts
        // when a step moves the body more than 0.1 m, with a sphere of radius 0.16 m.
        body.setCcdMotionThreshold(smallest * 0.25f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    // Carried triggers keep their place relative to the body.
    for (ColliderRec* trig : rec.triggers) {
        if (trig->object) {
            trig->localPose = toLocal * TransformSync::colliderPose(*trig->collider);
        }
    }
    addBodyToWorld(rec);
}

void PhysicsRegistry::addBodyToWorld(BodyRec& rec) {
    if (rec.inWorld) {
        return;
    }
    // A body without solids gets group 0, whose mask is 0 too, so the placeholder sphere meets
    // nothing.
    const int group = !rec.hasShape ? 0 : (rec.appliedKinematic ? kKinematic : kDynamic);
    m_dynamics.addRigidBody(rec.body.get(), group, maskFor(group));
    rec.inWorld = true;
}

void PhysicsRegistry::removeBodyFromWorld(BodyRec& rec) {
    if (!rec.inWorld) {
        return;
    }
    m_dynamics.removeRigidBody(rec.body.get());
    rec.inWorld = false;
}

// Brings Bullet in line with the component's fields. Each value is compared with the copy last
// applied, so a call without changes costs little and does not disturb the body's motion.
void PhysicsRegistry::applyBodyFlags(BodyRec& rec) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& body = *rec.body;
    if (rb.m_kinematic != rec.appliedKinematic) {
        const bool wasIn = rec.inWorld;
        // The collision group is fixed when a body is added, so a switch between kinematic and
        // dynamic takes it out of the world and adds it back below.
        removeBodyFromWorld(rec);
        rec.appliedKinematic = rb.m_kinematic;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        if (rb.m_kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // setMassProps marks a body of zero mass as static, so that flag is removed after it,
            // not before.
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(rb.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
            // Makes the mass check below run, since Bullet held a mass of zero while the body was
            // kinematic.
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
    // A kinematic body keeps zero mass in Bullet; a mass set meanwhile takes effect once it turns
    // dynamic.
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
        // A frozen axis gets factor 0, a free one 1. The factors also cut the present velocity:
        // with only Y frozen, (3, -2, 0) becomes (3, 0, 0), so the body does not drift on along
        // that axis.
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

// Applies the queued changes. Each queue is swapped into a local list first, so marks made during
// the work go into a fresh queue instead of the one being walked.
void PhysicsRegistry::flushChanges() {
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

// Ties an action to a body's record. `detached` runs when removeBody takes the body away.
void PhysicsRegistry::addBodyAction(Rigidbody& body, btActionInterface* action,
                                    std::function<void()> detached) {
    if (body.m_rec == nullptr || action == nullptr) {
        log().error("physics: an action was tied to '{}', which has no registered body; ignored",
                    body.gameObject().path());
        return;
    }
    body.m_rec->actions.push_back({action, std::move(detached)});
}

// Forgets the action without running its `detached` callback, and stops at the first body that
// held it.
void PhysicsRegistry::removeBodyAction(btActionInterface* action) {
    for (auto& b : m_bodies) {
        if (std::erase_if(b->actions, [action](const BodyAction& a) { return a.action == action; }) > 0) {
            return;
        }
    }
}

// Finds the collider behind a Bullet object. For a body, childIndex counts the compound's
// children, which match solids only after pending changes are flushed. An object of a collider's
// own ignores the index, which for a triangle mesh is a triangle number.
ColliderRec* PhysicsRegistry::colliderAt(const btCollisionObject& object, int childIndex) const {
    if (const BodyRec* b = bodyOf(object)) {
        if (b->solids.empty()) {
            return nullptr;
        }
        // Without a compound the body uses its single solid's shape directly, and Bullet reports
        // no child index for it.
        if (!b->compound) {
            return b->solids[0];
        }
        if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) {
            return nullptr;
        }
        return b->solids[static_cast<size_t>(childIndex)];
    }
    return colliderRecOf(object);
}

} // namespace engine
