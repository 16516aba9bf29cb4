/*
 * Drives a Bullet raycast vehicle built around the object's Rigidbody. Each physics step
 * fixedUpdate turns the clamped inputs and the current handling preset into wheel forces, brakes,
 * grip and steering, then acts on the body itself with drag, down-force, spin damping and a speed
 * cap. The vehicle is created when a step first finds a usable body and dropped when that body
 * leaves the world, so methods that touch it cope with its absence. lateUpdate ends boosts,
 * refills nitrous and moves the wheel objects to where the suspension has put them.
 */
#include "engine/vehicle/CarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleRaycaster.h"
#include "engine/vehicle/VehicleSettings.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The reset hook is registered once, on first use, so the current car is forgotten when the
// process state is reset.
Ref<CarController>& currentCar() {
    static Ref<CarController> car;
    static const bool registered = [] {
        ProcessState::onReset([] { car.reset(); });
        return true;
    }();
    (void)registered;
    return car;
}

constexpr float kKmh = 3.6f;
constexpr float kGravity = 9.81f;
/// Drive fades out over the last few per cent below the top speed.
constexpr float kTopSpeedFade = 0.03f;

// Wheels 0 and 1 are the front pair, 2 and 3 the rear; wheelPositions and wheels have to be filled
// in that order.
bool isFront(int wheel) {
    return wheel < 2;
}

} // namespace

ENGINE_REFLECT(CarController) {
    r.field("maxspeed", &CarController::maxspeed);
    r.field("engineRunning", &CarController::engineRunning);
    r.field("canControl", &CarController::canControl);
    r.field("throttleInput", &CarController::throttleInput);
    r.field("brakeInput", &CarController::brakeInput);
    r.field("steerInput", &CarController::steerInput);
    r.field("handbrakeInput", &CarController::handbrakeInput);
    // Writing this property goes through setSpeed and so replaces the body's velocity.
    r.property("speed", &CarController::speed, &CarController::setSpeed);
    r.field("nitrousAmount", &CarController::nitrousAmount);
    r.field("boostForce", &CarController::boostForce);
    r.field("nitrousDrainPerSecond", &CarController::nitrousDrainPerSecond);
    r.field("nitrousRefillPerSecond", &CarController::nitrousRefillPerSecond);
    r.field("wheelPositions", &CarController::wheelPositions);
    r.field("wheels", &CarController::wheels);
    r.field("wheelRadius", &CarController::wheelRadius);
    r.field("suspensionRestLength", &CarController::suspensionRestLength);
    r.field("suspensionStiffness", &CarController::suspensionStiffness);
    r.field("suspensionCompression", &CarController::suspensionCompression);
    r.field("suspensionRelaxation", &CarController::suspensionRelaxation);
    r.field("maxSuspensionForce", &CarController::maxSuspensionForce);
    r.field("suspensionTravel", &CarController::suspensionTravel);
    r.field("driveType", &CarController::driveType);
    r.field("engineForce", &CarController::engineForce);
    r.field("enginePower", &CarController::enginePower);
    r.field("brakeForce", &CarController::brakeForce);
    r.field("handbrakeForce", &CarController::handbrakeForce);
    r.field("maxReverseSpeed", &CarController::maxReverseSpeed);
    r.field("aeroDrag", &CarController::aeroDrag);
    r.field("rollingResistance", &CarController::rollingResistance);
    r.field("engineBraking", &CarController::engineBraking);
    r.field("handlingOverride", &CarController::handlingOverride);
    r.op("boost", &CarController::boost);
}

CarController::CarController() = default;

CarController::~CarController() = default;

CarController* CarController::current() {
    return currentCar().get();
}

void CarController::setCurrent(CarController* car) {
    currentCar() = car;
}

Rigidbody* CarController::rigidbody() const {
    Rigidbody* rb = m_body.get();
    if (rb == nullptr) {
        rb = gameObject().getComponent<Rigidbody>();
        m_body = rb;
    }
    return rb;
}

// Total speed, with sliding and falling included and never negative; forwardSpeed gives the signed
// part along the nose.
float CarController::speed() const {
    const Rigidbody* rb = rigidbody();
    return rb ? glm::length(rb->velocity()) * kKmh : 0.0f;
}

void CarController::setSpeed(float kmh) {
    if (Rigidbody* rb = rigidbody()) {
        // The whole velocity is replaced, so any sideways slide or fall is lost; a negative value
        // sends the car backwards.
        rb->setVelocity(transform().forward() * (kmh / kKmh));
    }
}

float CarController::forwardSpeed() const {
    const Rigidbody* rb = rigidbody();
    return rb ? glm::dot(rb->velocity(), transform().forward()) * kKmh : 0.0f;
}

// One touching wheel is enough. The contact flags are those left by the last Bullet step, which is
// why placeWheels takes care to preserve them.
bool CarController::isGrounded() const {
    if (!m_vehicle) {
        return false;
    }
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        if (m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) {
            return true;
        }
    }
    return false;
}

float CarController::wheelbase() const {
    // Measured on wheels 0 and 2 alone, so the other side is taken to have the same spacing.
    return std::abs(wheelPositions[0].z - wheelPositions[2].z);
}

float CarController::maxSteerAngleNow() const {
    // The angle narrows evenly up to 120 km/h and then stays: with 30 degrees at rest and 10 at
    // high speed, 60 km/h allows 20.
    const float t = std::clamp(speed() / 120.0f, 0.0f, 1.0f);
    return m_handling.maxSteerAngle + (m_handling.highSpeedSteerAngle - m_handling.maxSteerAngle) * t;
}

void CarController::boost(float dt) {
    // The negated comparisons also turn away NaN, and a negative dt is refused because it would
    // add nitrous.
    if (!(nitrousAmount > 0.0f) || !(dt >= 0.0f)) {
        nitrousAmount = std::max(nitrousAmount, 0.0f);
        return;
    }
    nitrousAmount = std::max(0.0f, nitrousAmount - dt * nitrousDrainPerSecond);
    // The flag stays up only while calls keep coming: lateUpdate compares this frame number with
    // the current one to end the boost.
    m_lastBoostFrame = world().frameCount();
    if (!m_boosting) {
        m_boosting = true;
        if (onBoostSound) {
            onBoostSound(true);
        }
    }
}

// ---- the Bullet vehicle ------------------------------------------------------------------------------

void CarController::ensureVehicle() {
    if (m_vehicle) {
        return;
    }
    Rigidbody* rb = rigidbody();
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (rb == nullptr || physics == nullptr) {
        // This runs every step while no vehicle exists, so the error is logged once rather than
        // continuously.
        if (!m_warnedNoBody) {
            m_warnedNoBody = true;
            log().error("car '{}' needs a Rigidbody on its object and a physics world; it cannot drive",
                        gameObject().path());
        }
        return;
    }
    physics->flushChanges();
    btRigidBody* chassis = rb->bulletBody();
    // With no Bullet body yet, m_vehicle stays empty and the next step tries again.
    if (chassis == nullptr) {
        return;
    }
    m_raycaster = std::make_unique<VehicleRaycaster>(physics->bullet(), *chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionRelaxation;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = suspensionTravel * 100.0f;
    tuning.m_maxSuspensionForce = maxSuspensionForce;
    tuning.m_frictionSlip = m_handling.frontGrip;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, m_raycaster.get());
    // Axis indices for right, up and forward: x, y and z.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        // The suspension hangs from a point one rest length above the wheel, so at rest length the
        // wheel's centre sits exactly at wheelPositions.
        const Vec3 hardpoint = wheelPositions[static_cast<size_t>(i)] + kUp * suspensionRestLength;
        btWheelInfo& w = m_vehicle->addWheel(toBt(hardpoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                             suspensionRestLength, wheelRadius, tuning, isFront(i));
        w.m_wheelsDampingCompression = suspensionCompression;
        w.m_wheelsDampingRelaxation = suspensionRelaxation;
    }
    // A rebuilt vehicle has fresh wheels, so the preset must be applied again; without this, an
    // unchanged level would return early and leave their roll influence unset.
    m_appliedPreset = -1;
    applyHandling();
    // The callback captures this, so the action has to be removed before the component dies;
    // onDestroy does that through releaseVehicle.
    physics->addBodyAction(*rb, m_vehicle.get(), [this] {
        // The body left the world (hidden, disabled, destroyed): the vehicle goes with it.
        m_vehicle.reset();
        m_raycaster.reset();
    });
}

void CarController::releaseVehicle() {
    if (!m_vehicle) {
        return;
    }
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) {
        // The physics world is told to let go before the vehicle is freed, and the raycaster goes
        // last because the vehicle points to it.
        physics->removeBodyAction(m_vehicle.get());
    }
    m_vehicle.reset();
    m_raycaster.reset();
}

void CarController::applyHandling() {
    // A negative override follows the global setting, while values above 4 are held at 4.
    const int preset =
        handlingOverride >= 0 ? std::min(handlingOverride, 4) : VehicleSettings::handlingPreset();
    if (preset == m_appliedPreset) {
        return;
    }
    m_appliedPreset = preset;
    m_handling = HandlingPreset::forLevel(preset);
    if (m_vehicle) {
        for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
            // Roll influence is the one preset value stored in the wheels here; grip, steering and
            // the aids are read from m_handling on each step.
            m_vehicle->getWheelInfo(i).m_rollInfluence = m_handling.rollInfluence;
        }
    }
}

void CarController::onDisable() {
    // Still on its wheels, but nobody drives.
    m_steerAngle = 0.0f;
    if (m_vehicle) {
        // Rolling resistance and a little engine braking, as wheel brakes, bring it to rest.
        const Rigidbody* rb = rigidbody();
        const float mass = rb ? rb->mass() : 1000.0f;
        // A force in newtons, shared by four wheels and multiplied by the step time because Bullet
        // takes brakes as impulses. For 1200 kg and a rollingResistance of 0.015, the first term
        // is about 177 N.
        const float drag = rollingResistance * mass * kGravity + engineBraking;
        for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
            m_vehicle->applyEngineForce(0.0f, i);
            m_vehicle->setBrake(drag * 0.25f * world().fixedDeltaTime(), i);
            m_vehicle->setSteeringValue(0.0f, i);
        }
    }
    if (m_boosting) {
        m_boosting = false;
        if (onBoostSound) {
            // Whoever was told that the boost sound started is also told that it ended.
            onBoostSound(false);
        }
    }
}

void CarController::onDestroy() {
    releaseVehicle();
}

// ---- driving -------------------------------------------------------------------------------------------

void CarController::fixedUpdate() {
    // The preset comes first because building the vehicle reads its front grip.
    applyHandling();
    ensureVehicle();
    Rigidbody* rb = rigidbody();
    if (!m_vehicle || rb == nullptr || rb->isKinematic()) {
        return;
    }
    const float dt = world().fixedDeltaTime();
    const Transform& t = transform();
    const Vec3 fwd = t.forward();
    const Vec3 up = t.up();
    Vec3 velocity = rb->velocity();
    const float speedMs = glm::length(velocity);
    const float forwardMs = glm::dot(velocity, fwd);
    const float mass = rb->mass();
    const bool grounded = isGrounded();

    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    if (canControl) {
        throttle = std::clamp(throttleInput, 0.0f, 1.0f);
        brake = std::clamp(brakeInput, 0.0f, 1.0f);
        steer = std::clamp(steerInput, -1.0f, 1.0f);
        handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
    } else {
        // Without control the car brakes fully, whatever the inputs say, and the block below keeps
        // that brake from turning into reverse.
        brake = 1.0f;
    }

    // The brake pedal reverses from a standstill; the throttle brakes while rolling backwards.
    float drive = throttle;
    // Above 1 m/s the pedal brakes; below it, a brake of 1 becomes a drive of -1 with the brake
    // released. In the same way, throttle only drives once the car rolls back no faster than 1
    // m/s.
    if (brake > 0.1f && throttle < 0.1f && forwardMs < 1.0f) {
        drive = canControl ? -brake : 0.0f;
        brake = canControl ? 0.0f : brake;
    } else if (throttle > 0.1f && forwardMs < -1.0f) {
        brake = std::max(brake, throttle);
        drive = 0.0f;
    }
    if (!engineRunning) {
        drive = 0.0f;
    }

    float force = 0.0f;
    if (drive > 0.0f) {
        // Force is capped at low speed and power beyond: with 8000 N and 150 kW, the cap holds to
        // 18.75 m/s, and 30 m/s leaves 5000 N. The floor of 1 m/s avoids dividing by zero.
        const float limit = std::min(engineForce, enginePower / std::max(std::abs(forwardMs), 1.0f));
        const float ratio = std::max(forwardMs, 0.0f) * kKmh / std::max(maxspeed, 1.0f);
        // At a maxspeed of 200, the full force lasts to 194 km/h, half is left at 197 and none at
        // 200.
        const float fade = std::clamp((1.0f - ratio) / kTopSpeedFade, 0.0f, 1.0f);
        force = drive * limit * fade;
    } else if (drive < 0.0f) {
        // Reverse fades over the last 30 per cent: with a maxReverseSpeed of 30, full force lasts
        // to 21 km/h backwards, half is left at 25.5 and none at 30.
        const float fade = std::clamp(
            (maxReverseSpeed + forwardMs * kKmh) / (maxReverseSpeed * kTopSpeedFade * 10.0f), 0.0f, 1.0f);
        force = drive * engineForce * 0.5f * fade;
    }
    // The boost pushes even without throttle, but it fades at the same top speed as the engine.
    const bool boosting = m_boosting && engineRunning;
    if (boosting) {
        const float ratio = std::max(forwardMs, 0.0f) * kKmh / std::max(maxspeed, 1.0f);
        force += boostForce * std::clamp((1.0f - ratio) / kTopSpeedFade, 0.0f, 1.0f);
    }

    // Driven wheels share the force; a wheel that drives ignores its brake in Bullet.
    int driven[4];
    int drivenCount = 0;
    for (int i = 0; i < 4; ++i) {
        const bool d = driveType == DriveType::All || (driveType == DriveType::Front) == isFront(i);
        // A pulled handbrake takes the rear wheels off the drive so that their brakes can act; a
        // rear-driven car then gets no drive at all.
        if (d && !(handbrake > 0.1f && !isFront(i))) {
            driven[drivenCount++] = i;
        }
    }
    // Bullet's skid value is 1 for full grip and falls as a wheel slides. With a tractionControl
    // of 0.5 and a worst value of 0.6, the force is cut to 80 per cent.
    if (m_handling.tractionControl > 0.0f && force > 0.0f) {
        float worstSkid = 1.0f;
        for (int k = 0; k < drivenCount; ++k) {
            worstSkid =
                std::min(worstSkid, static_cast<float>(m_vehicle->getWheelInfo(driven[k]).m_skidInfo));
        }
        if (worstSkid < 0.95f) {
            force *= 1.0f - m_handling.tractionControl * (1.0f - worstSkid);
        }
    }
    // Bullet keeps each wheel's force until it is set again, so a wheel no longer driven would go
    // on pushing.
    for (int i = 0; i < 4; ++i) {
        m_vehicle->applyEngineForce(0.0f, i);
    }
    if (brake < 0.05f || force != 0.0f) {
        for (int k = 0; k < drivenCount; ++k) {
            m_vehicle->applyEngineForce(force / static_cast<float>(std::max(drivenCount, 1)), driven[k]);
        }
    }

    // Brakes: 60 % front, 40 % rear, as impulses per step; the handbrake adds to the rear.
    for (int i = 0; i < 4; ++i) {
        float wheelBrake = brake * brakeForce * (isFront(i) ? 0.3f : 0.2f);
        if (!isFront(i)) {
            wheelBrake += handbrake * handbrakeForce * 0.5f;
        }
        // Coasting with the engine running adds engine drag, a quarter on each wheel.
        if (drive == 0.0f && brake < 0.05f && engineRunning && throttle < 0.05f) {
            wheelBrake += engineBraking * 0.25f;
        }
        // Force times step time gives the impulse, which keeps braking the same at other step
        // lengths.
        m_vehicle->setBrake(wheelBrake * dt, i);
    }

    // Grip: the handbrake loosens the rear so the tail steps out.
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = m_vehicle->getWheelInfo(i);
        // Rear grip slides from full to handbrakeGrip as the lever is pulled: with 0.5, half a
        // pull leaves 75 per cent.
        w.m_frictionSlip = isFront(i)
                               ? m_handling.frontGrip
                               : m_handling.rearGrip * (1.0f + (m_handling.handbrakeGrip - 1.0f) * handbrake);
    }

    // Steering turns the front wheels towards the wanted angle at the preset's speed.
    const float target = steer * maxSteerAngleNow();
    // The angle carries over between steps, so a sudden input takes time to reach the wheels.
    m_steerAngle = moveTowards(m_steerAngle, target, m_handling.steerSpeed * dt);
    for (int i = 0; i < 2; ++i) {
        m_vehicle->setSteeringValue(glm::radians(m_steerAngle), i);
    }

    // Air and road resistance, and the preset's down-force.
    if (speedMs > 0.01f) {
        const Vec3 dir = velocity / speedMs;
        float resist = aeroDrag * speedMs * speedMs;
        if (grounded) {
            // Below 1 m/s the rolling resistance shrinks with speed; at full strength it could
            // push a nearly still car back and forth.
            resist += rollingResistance * mass * kGravity * std::min(speedMs, 1.0f);
        }
        rb->addForce(-dir * resist);
        if (grounded) {
            rb->addForce(-up * m_handling.downforce * speedMs * speedMs);
        }
    }

    // Stability aids.
    Vec3 spin = rb->angularVelocity();
    bool spinChanged = false;
    if (grounded && m_handling.yawAssist > 0.0f && speedMs > 2.0f) {
        // Catch what turns faster than the steering (and the tyres) can: it never adds yaw. With
        // the handbrake pulled it only softens the slide, so drifts still happen.
        const float yawRate = glm::dot(spin, up);
        // The yaw rate the wheels ask for is speed times the tangent of the steering angle over
        // the wheelbase: 10 m/s at 10 degrees on 2.5 m gives about 0.71 rad/s. The tyre limit
        // falls with speed: a grip of 1 allows 0.98 at 10 m/s but 0.33 at 30.
        const float asked = forwardMs * std::tan(glm::radians(m_steerAngle)) / std::max(wheelbase(), 0.5f);
        const float tyres = m_handling.frontGrip * kGravity / speedMs;
        const float wanted = std::clamp(asked, -tyres, tyres);
        float excess = 0.0f;
        // Turning against the steering is excess in full; turning the right way too fast, only the
        // surplus is. Slower turning leaves it at 0.
        if (yawRate * wanted < 0.0f) {
            excess = yawRate;
        } else if (std::abs(yawRate) > std::abs(wanted)) {
            excess = yawRate - wanted;
        }
        const float strength = m_handling.yawAssist * (handbrake > 0.1f ? 0.3f : 1.0f);
        // The fraction removed stays below 1 however large strength or dt is, so the damping
        // cannot reverse the spin. Strength 10 with a 0.02 s step removes about 17 per cent of the
        // excess.
        spin -= up * excess * (1.0f - 1.0f / (1.0f + strength * dt));
        spinChanged = true;
    }
    if (!grounded && m_handling.airLeveling > 0.0f) {
        // In the air only pitch and roll rates are damped; spin about the car's own up axis is
        // kept. It slows tumbling but does not turn the car upright.
        const float keep = 1.0f / (1.0f + m_handling.airLeveling * dt);
        const Vec3 aroundUp = up * glm::dot(spin, up);
        spin = aroundUp + (spin - aroundUp) * keep;
        spinChanged = true;
    }
    if (spinChanged) {
        rb->setAngularVelocity(spin);
    }

    // The top speed holds on the flat and downhill alike: trim what lies along the road.
    const float limit = std::max(maxspeed, 0.0f) / kKmh;
    const Vec3 vertical = kUp * velocity.y;
    const Vec3 planar = velocity - vertical;
    const float planarSpeed = glm::length(planar);
    if (planarSpeed > limit && planarSpeed > 0.0f) {
        // Only the horizontal part is scaled, so falls and jumps keep their vertical speed. With a
        // limit of 50 m/s, 52 is scaled by 50/52.
        velocity = vertical + planar * (limit / planarSpeed);
        rb->setVelocity(velocity);
    }
}

void CarController::lateUpdate() {
    // A boost called in a frame's update (or between frames) lasts through the next frame's steps.
    if (m_boosting && m_lastBoostFrame < world().frameCount() - 1) {
        m_boosting = false;
        if (onBoostSound) {
            onBoostSound(false);
        }
    }
    // Refilling waits until the boost has ended and stops at a full tank of 1.
    if (!m_boosting && nitrousAmount < 1.0f) {
        nitrousAmount = std::min(1.0f, nitrousAmount + world().deltaTime() * nitrousRefillPerSecond);
    }
    placeWheels();
}

void CarController::placeWheels() {
    if (!m_vehicle) {
        return;
    }
    const Transform& root = transform();
    const btTransform toLocal = toBt(root.position(), root.rotation()).inverse();
    for (int i = 0; i < m_vehicle->getNumWheels() && i < 4; ++i) {
        GameObject* w = wheels[static_cast<size_t>(i)].get();
        // The pose below is relative to the car's root, so it only fits a wheel object that is its
        // direct child; others are left alone.
        if (w == nullptr || w->parent() != &gameObject()) {
            continue;
        }
        // Recomputing a wheel's pose clears Bullet's contact flag; the next step needs it kept.
        const bool contact = m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
        // Passing false uses the body's simulated pose rather than the one from its motion state.
        m_vehicle->updateWheelTransform(i, false);
        m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact = contact;
        const btTransform local = toLocal * m_vehicle->getWheelInfo(i).m_worldTransform;
        w->transform().setLocalPosition(toGlm(local.getOrigin()));
        w->transform().setLocalRotation(toGlm(local.getRotation()));
    }
}

} // namespace engine
