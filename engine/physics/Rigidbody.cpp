/*
 * Gives a game object a rigid body that works both before and after it joins the physics world.
 * While m_rec is set, the Bullet body holds the live velocities and receives forces; without it,
 * velocities and pending pushes collect on the component for the registry to take over. Enabling
 * and disabling join and leave through the registry. Position and rotation are read from the
 * object's transform in either state. Changes to a registered body generally wake it, since Bullet
 * does not move a sleeping one.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Plain fields are written directly; the properties go through setters because those values need
// checks or must reach the Bullet body or the transform.
ENGINE_REFLECT(Rigidbody) {
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("constraints", &Rigidbody::constraints);
    r.field("canSleep", &Rigidbody::canSleep);
    r.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    r.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
    r.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
    r.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
    r.property("position", &Rigidbody::position, &Rigidbody::setPosition);
    r.op("WakeUp", &Rigidbody::wakeUp);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (physics == nullptr) {
        log().warn("rigid body on '{}' has no physics world to join; it will not move", gameObject().path());
        return;
    }
    // Only a body that already holds a record blocks this one, so a disabled or unregistered
    // sibling does not count. The rejected body keeps a null m_rec and behaves as unregistered.
    for (const Rigidbody* other : gameObject().getComponents<Rigidbody>()) {
        if (other != this && other->m_rec) {
            log().error("'{}' already has a rigid body; the one added later is ignored", gameObject().path());
            return;
        }
    }
    physics->registry().addBody(*this);
}

void Rigidbody::onDisable() {
    // Nothing to undo when onEnable found no world or another body had already joined.
    if (m_rec == nullptr) {
        return;
    }
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) {
        physics->registry().removeBody(*this);
    }
}

btRigidBody* Rigidbody::bulletBody() const {
    return m_rec ? m_rec->body.get() : nullptr;
}

void Rigidbody::setMass(float kg) {
    // Also rejects NaN. Zero must never get through: impulses divide by the mass, and Bullet
    // treats a zero mass as static.
    if (!(kg > 0.0f)) {
        log().warn("rigid body on '{}': mass {} must be positive; keeping {}", gameObject().path(), kg,
                   m_mass);
        return;
    }
    // Stored before applyBodyFlags, which reads the mass from the component.
    m_mass = kg;
    if (m_rec) {
        PhysicsWorld::of(world())->registry().applyBodyFlags(*m_rec);
    }
}

void Rigidbody::setKinematic(bool on) {
    // Without this return, setting the same kind again would clear the stored velocities.
    if (on == m_kinematic) {
        return;
    }
    m_kinematic = on;
    // Velocities kept from before the switch are dropped, so an unregistered body does not join
    // later with old motion.
    m_velocity = m_angularVelocity = Vec3(0.0f);
    if (m_rec) {
        PhysicsWorld::of(world())->registry().applyBodyFlags(*m_rec);
    }
}

Vec3 Rigidbody::velocity() const {
    return m_rec ? toGlm(m_rec->body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (m_kinematic) {
        // Stopping a frozen body is what respawn code does; only a real push is worth a line.
        if (!m_warnedKinematicVelocity && v != Vec3(0.0f)) {
            m_warnedKinematicVelocity = true;
            log().warn("rigid body on '{}' is kinematic: setting its velocity does nothing",
                       gameObject().path());
        }
        return;
    }
    if (m_rec) {
        btRigidBody& body = *m_rec->body;
        // The factor scales each world axis, with 0 for a locked one: (3, 2, 1) with factor (1, 0,
        // 1) becomes (3, 0, 1). Bullet does not apply it in setLinearVelocity itself.
        body.setLinearVelocity(toBt(v) * body.getLinearFactor());
        body.activate(true);
    } else {
        m_velocity = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return m_rec ? toGlm(m_rec->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    // Ignored without a warning, unlike setVelocity.
    if (m_kinematic) {
        return;
    }
    if (m_rec) {
        btRigidBody& body = *m_rec->body;
        body.setAngularVelocity(toBt(w) * body.getAngularFactor());
        body.activate(true);
    } else {
        m_angularVelocity = w;
    }
}

// Adds the spin's share, angular velocity cross arm, to the linear velocity. A body at rest
// turning at (0, 2, 0) moves a point 1 m along +x at (0, 0, -2). The arm starts at the centre of
// mass when registered, otherwise at the object's position.
Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    if (m_rec) {
        const btRigidBody& body = *m_rec->body;
        return toGlm(body.getVelocityInLocalPoint(toBt(worldPoint) - body.getCenterOfMassPosition()));
    }
    return m_velocity + glm::cross(m_angularVelocity, worldPoint - position());
}

Vec3 Rigidbody::position() const {
    return gameObject().transform().position();
}

void Rigidbody::setPosition(Vec3 p) {
    // Only the transform changes here; the Bullet body takes the new pose when the next step reads
    // transforms.
    gameObject().transform().setPosition(p);
    wakeUp();
}

Quat Rigidbody::rotation() const {
    return gameObject().transform().rotation();
}

void Rigidbody::setRotation(Quat q) {
    gameObject().transform().setRotation(q);
    wakeUp();
}

// A registered body only records a target for the step to use, so position() does not change yet
// and a later call replaces the earlier target. Unregistered, the transform moves at once.
void Rigidbody::movePosition(const Vec3& p) {
    if (m_rec == nullptr) {
        gameObject().transform().setPosition(p);
        return;
    }
    m_rec->hasMoveTarget = true;
    m_rec->movePosition = true;
    m_rec->targetPosition = p;
}

void Rigidbody::moveRotation(const Quat& q) {
    if (m_rec == nullptr) {
        gameObject().transform().setRotation(q);
        return;
    }
    // Position and rotation have separate flags, so either can be given a target without
    // disturbing the other.
    m_rec->hasMoveTarget = true;
    m_rec->moveRotation = true;
    m_rec->targetRotation = glm::normalize(q);
}

// relPoint is the offset from the centre of mass in world axes, or null for a push through the
// centre that adds no spin.
void Rigidbody::applyForceNow(const Vec3& force, const Vec3* relPoint, ForceMode mode) {
    if (m_kinematic) {
        return;
    }
    if (m_rec == nullptr) {
        // Before the body exists the point of application cannot turn it; only the push is kept.
        switch (mode) {
        // Force and acceleration need a step's duration to become motion, so they wait as a
        // pending force. Impulse and velocity change act on the stored velocity at once: 5000 N·s
        // on 1000 kg adds 5 m/s.
        case ForceMode::Force:
            m_pendingForce += force;
            break;
        case ForceMode::Acceleration:
            m_pendingForce += force * m_mass;
            break;
        case ForceMode::Impulse:
            m_velocity += force / m_mass;
            break;
        case ForceMode::VelocityChange:
            m_velocity += force;
            break;
        }
        return;
    }
    btRigidBody& body = *m_rec->body;
    const btVector3 f = toBt(force);
    const btVector3 rel = relPoint ? toBt(*relPoint) : btVector3(0, 0, 0);
    // Bullet sums forces until the step integrates them, while impulses change the velocity
    // immediately. It offers only those two, so the mass-independent modes are multiplied by mass
    // first: 2 m/s² on 1000 kg becomes 2000 N, which Bullet divides by the mass again.
    switch (mode) {
    case ForceMode::Force:
        relPoint ? body.applyForce(f, rel) : body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        relPoint ? body.applyForce(f * m_mass, rel) : body.applyCentralForce(f * m_mass);
        break;
    case ForceMode::Impulse:
        relPoint ? body.applyImpulse(f, rel) : body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        relPoint ? body.applyImpulse(f * m_mass, rel) : body.applyCentralImpulse(f * m_mass);
        break;
    }
    body.activate(true);
}

void Rigidbody::applyTorqueNow(const Vec3& torque, ForceMode mode) {
    if (m_kinematic) {
        return;
    }
    if (m_rec == nullptr) {
        switch (mode) {
        case ForceMode::Force:
            m_pendingTorque += torque;
            break;
        // Kept apart rather than turned into spin, because that needs the inertia, which depends
        // on a shape not yet built.
        case ForceMode::Impulse:
            m_pendingTorqueImpulse += torque;
            break;
        case ForceMode::Acceleration:
            // One step's worth of acceleration: at 50 steps per second, 10 rad/s² would add 0.2
            // rad/s.
            m_angularVelocity += torque / static_cast<float>(World::kStepsPerSecond);
            break;
        case ForceMode::VelocityChange:
            m_angularVelocity += torque;
            break;
        }
        return;
    }
    btRigidBody& body = *m_rec->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        // An angular acceleration over one fixed step, whatever the body's inertia.
        body.setAngularVelocity(body.getAngularVelocity() +
                                t * body.getAngularFactor() / static_cast<float>(World::kStepsPerSecond));
        break;
    case ForceMode::VelocityChange:
        // The angular factor keeps locked rotation axes still, as in setAngularVelocity.
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    applyForceNow(force, nullptr, mode);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    // Turns the force from the object's axes into world axes, which applyForceNow expects.
    applyForceNow(rotation() * force, nullptr, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // Bullet measures the arm from the centre of mass, which can differ from the object's origin.
    // With the centre at (0, 1, 0), a push at (0, 1, 2) has the arm (0, 0, 2).
    const Vec3 center = m_rec ? toGlm(m_rec->body->getCenterOfMassPosition()) : position();
    const Vec3 rel = worldPoint - center;
    applyForceNow(force, &rel, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    applyTorqueNow(torque, mode);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    applyTorqueNow(rotation() * torque, mode);
}

void Rigidbody::wakeUp() {
    if (m_rec) {
        m_rec->body->activate(true);
    }
}

// False for a body that is unregistered or currently out of the Bullet world, so false does not
// prove that it is being simulated.
bool Rigidbody::isSleeping() const {
    return m_rec && m_rec->inWorld && !m_rec->body->isActive();
}

} // namespace engine
