#pragma once
// A simulated body: the physics world moves its object, and its colliders (on the object and below
// it) give it a shape.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

/// How addForce and addTorque treat their vector. The numbers are stable (scripts may use them).
enum class ForceMode {
    Force = 0,          ///< newtons (newton-metres), spread over the next physics step
    Impulse = 1,        ///< newton-seconds, applied at once (velocity += J / mass)
    VelocityChange = 2, ///< m/s (rad/s) added at once, whatever the mass
    Acceleration = 5,   ///< m/s² (rad/s²) over the next physics step, whatever the mass
};

/// Axes a rigid body may not move along or turn about (world axes). Combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = (1 << 0) | (1 << 1) | (1 << 2),
    FreezeRotation = (1 << 3) | (1 << 4) | (1 << 5),
    FreezeAll = (1 << 6) - 1,
};
/// Bit operations on constraint sets.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
/// True when every axis of `flags` is set in `value`.
constexpr bool hasConstraint(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

/// A rigid body. While enabled on a shown object it is simulated by the world's PhysicsWorld (the
/// game host adds one): dynamic bodies fall, collide and are written back to the object's transform
/// every fixed step; a kinematic body is frozen in place and follows its transform (setting the
/// transform or position teleports it; movePosition moves it through the step, pushing others).
///
/// Setting the object's transform on a dynamic body teleports it too, keeping its velocity. Values
/// set before the body joins the world (inside a construction scope) are kept and applied then.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    /// Bodies leave the physics world before they are freed (onDisable).
    ~Rigidbody() override;

    /// Linear drag, 1/s: each physics step velocity *= 1 / (1 + drag * dt). Negative reads as 0.
    float drag = 0.0f;
    /// Angular drag, 1/s, applied the same way to the angular velocity.
    float angularDrag = 0.05f;
    /// Whether the world's gravity pulls this body.
    bool useGravity = true;
    /// Axes the body may not move along or turn about (world axes).
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// False keeps the body awake for ever (cars: a sleeping body produces no contacts).
    bool canSleep = true;

    /// Mass in kg (default 1). Values at or below zero are refused with a log line.
    float mass() const { return m_mass; }
    void setMass(float kg);

    /// Kinematic: frozen in place, moved only through its transform, movePosition and moveRotation,
    /// unmoved by forces, gravity and contacts. Switching back to dynamic starts it at rest.
    bool isKinematic() const { return m_kinematic; }
    void setKinematic(bool on);

    /// Linear velocity, m/s, world axes. Setting it on a kinematic body does nothing (a non-zero
    /// velocity is logged once).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Angular velocity, rad/s, world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// Velocity of the body's material at `worldPoint`.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    /// The body's pose (the object's world pose). Setting it teleports the body and its object.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    /// Moves to the pose through the next physics step: a kinematic body sweeps there and pushes
    /// what it meets; a dynamic body is teleported there.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    /// Adds a force (or impulse, acceleration, velocity change) in world axes through the centre
    /// of mass. Ignored on kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// addForce with the vector in the body's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A force applied at a world point (adds torque about the centre of mass).
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a torque (N·m; or angular impulse, acceleration, velocity change) in world axes.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// addTorque with the vector in the body's own axes.
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// Wakes a sleeping body.
    void wakeUp();
    /// True while the body sleeps (not simulated until something touches or moves it).
    bool isSleeping() const;

    /// The Bullet body while the body is registered with a physics world, else null. For the
    /// vehicle layer; game code never needs it.
    btRigidBody* bulletBody() const;

    /// Enabled on a shown object the body joins the physics world; disabled or hidden it leaves
    /// (keeping its velocity for when it comes back).
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsRegistry;
    void applyForceNow(const Vec3& force, const Vec3* relPoint, ForceMode mode);
    void applyTorqueNow(const Vec3& torque, ForceMode mode);

    float m_mass = 1.0f;
    bool m_kinematic = false;
    // Shadow state while no Bullet body exists (before the body joins a world).
    Vec3 m_velocity{0.0f};
    Vec3 m_angularVelocity{0.0f};
    Vec3 m_pendingForce{0.0f};
    Vec3 m_pendingTorque{0.0f};
    Vec3 m_pendingImpulse{0.0f};
    Vec3 m_pendingTorqueImpulse{0.0f};
    bool m_warnedKinematicVelocity = false;
    struct BodyRec* m_rec = nullptr; ///< the physics registry's record while registered
};

} // namespace engine
