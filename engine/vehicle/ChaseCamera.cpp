#include "engine/vehicle/ChaseCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The arm length that stands for "nothing in the way": longer than any follow distance.
constexpr float kFreeArm = 1e9f;
/// Closer than this to its full length, an arm going back out is simply at full length.
constexpr float kArmSettled = 0.01f;
/// A followed object that moves further than this in a frame was put there, not driven: metres,
/// and metres a second for long frames (far beyond any car's speed).
constexpr float kPlacedMetres = 4.0f;
constexpr float kPlacedSpeed = 80.0f;

} // namespace

ENGINE_REFLECT(ChaseCamera) {
    r.field("target", &ChaseCamera::target);
    r.field("distance", &ChaseCamera::distance);
    r.field("height", &ChaseCamera::height);
    r.field("lookHeight", &ChaseCamera::lookHeight);
    r.field("positionDamping", &ChaseCamera::positionDamping);
    r.field("rotationDamping", &ChaseCamera::rotationDamping);
    r.field("fastSpeed", &ChaseCamera::fastSpeed);
    r.field("fastExtraDistance", &ChaseCamera::fastExtraDistance);
    r.field("fastHeightDrop", &ChaseCamera::fastHeightDrop);
    r.field("fastFieldOfView", &ChaseCamera::fastFieldOfView);
    r.field("speedDamping", &ChaseCamera::speedDamping);
    r.field("armMargin", &ChaseCamera::armMargin);
    r.field("armMinLength", &ChaseCamera::armMinLength);
    r.field("armHoldTime", &ChaseCamera::armHoldTime);
    r.field("armReturnDamping", &ChaseCamera::armReturnDamping);
    r.op("Snap", &ChaseCamera::snap);
}

GameObject* ChaseCamera::followed() const {
    if (GameObject* t = target.get()) {
        return t;
    }
    CarController* car = CarController::current();
    return car ? &car->gameObject() : nullptr;
}

float ChaseCamera::speedShare() const {
    const GameObject* t = followed();
    const Rigidbody* body = t ? t->getComponent<Rigidbody>() : nullptr;
    if (body == nullptr || !(fastSpeed > 0.0f)) {
        return 0.0f;
    }
    Vec3 v = body->velocity();
    v.y = 0.0f; // a fall or a jump is no reason to pull back
    const float share = glm::length(v) / fastSpeed;
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

bool ChaseCamera::lookPoint(Vec3& focus) const {
    const GameObject* t = followed();
    if (t == nullptr) {
        return false;
    }
    focus = t->transform().position() + kUp * lookHeight;
    return true;
}

bool ChaseCamera::desiredPose(Vec3& position, Vec3& focus) const {
    GameObject* t = followed();
    if (t == nullptr || !lookPoint(focus)) {
        return false;
    }
    const Transform& tt = t->transform();
    // Behind the car on the level: a car on its roof or nose keeps the camera upright.
    Vec3 back = tt.forward();
    back.y = 0.0f;
    if (glm::dot(back, back) < 1e-6f) {
        back = tt.up() * -1.0f;
        back.y = 0.0f;
    }
    back = glm::dot(back, back) > 1e-6f ? glm::normalize(back) : kForward;
    const float behind = distance + fastExtraDistance * m_speedBlend;
    const float above = height - fastHeightDrop * m_speedBlend;
    position = tt.position() - back * behind + kUp * above;
    return true;
}

float ChaseCamera::clearLength(const Vec3& focus, const Vec3& wanted) const {
    const Vec3 arm = wanted - focus;
    const float length = glm::length(arm);
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (physics == nullptr || !(length > 1e-4f)) {
        return length;
    }
    // Cars and props the simulation moves are passed through: they cross the line for a moment,
    // and pulling in for each would pump the camera; buildings, walls and posts stay put.
    RaycastHit hit;
    if (!physics->raycast(focus, arm, length + armMargin, hit, followed(), false, false)) {
        return length;
    }
    return std::min(length, std::max(hit.distance - armMargin, armMinLength));
}

void ChaseCamera::place(const Vec3& focus, float rotationBlend) {
    const Vec3 arm = m_free - focus;
    const float length = glm::length(arm);
    const Vec3 at = length > 1e-4f ? focus + arm * (std::min(length, m_arm) / length) : m_free;
    Transform& t = transform();
    const Quat look = lookRotation(focus - at, kUp);
    t.setPositionAndRotation(at, rotationBlend >= 1.0f ? look : slerp(t.rotation(), look, rotationBlend));
}

void ChaseCamera::remember() {
    m_lastFollowed = followed();
    m_lastFollowedAt = m_lastFollowed ? m_lastFollowed->transform().position() : Vec3(0.0f);
    m_easingIn = false;
}

void ChaseCamera::snap() {
    remember();
    Vec3 p;
    Vec3 focus;
    if (!desiredPose(p, focus)) {
        return;
    }
    m_free = p;
    const float clear = clearLength(focus, p);
    m_arm = clear < glm::length(p - focus) ? clear : kFreeArm;
    m_clearFor = 0.0f;
    m_placed = true;
    place(focus, 1.0f);
}

void ChaseCamera::onEnable() {
    m_placed = false;
    m_easingIn = true;
}

void ChaseCamera::start() {
    m_speedBlend = speedShare();
    snap();
}

void ChaseCamera::lateUpdate() {
    const float dt = world().deltaTime();
    if (GameObject* t = followed(); t && !m_easingIn) {
        if (t != m_lastFollowed.get() || glm::length(t->transform().position() - m_lastFollowedAt) >
                                             std::max(kPlacedMetres, kPlacedSpeed * dt)) {
            snap();
            return;
        }
    }
    m_speedBlend = lerp(m_speedBlend, speedShare(), 1.0f - std::exp(-speedDamping * dt));
    Vec3 p;
    Vec3 focus;
    if (!desiredPose(p, focus)) {
        remember();
        return;
    }
    if (!m_placed) {
        m_free = transform().position();
        m_arm = kFreeArm;
        m_placed = true;
    }
    m_free = lerp(m_free, p, 1.0f - std::exp(-positionDamping * dt));

    const float full = glm::length(m_free - focus);
    const float clear = clearLength(focus, m_free);
    if (clear < std::min(m_arm, full)) {
        // Something came between: in front of it at once, never a frame with the car hidden.
        m_arm = clear;
        m_clearFor = 0.0f;
    } else if (m_arm < full) {
        m_clearFor += dt;
        if (m_clearFor >= armHoldTime) {
            m_arm = lerp(m_arm, clear, 1.0f - std::exp(-armReturnDamping * dt));
            if (m_arm > full - kArmSettled) {
                m_arm = kFreeArm;
            }
        }
    } else {
        m_arm = kFreeArm;
    }
    place(focus, 1.0f - std::exp(-rotationDamping * dt));
    remember();
}

} // namespace engine
