#include "engine/vehicle/ChaseCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"

#include <cmath>

namespace engine {

ENGINE_REFLECT(ChaseCamera) {
    r.field("target", &ChaseCamera::target);
    r.field("distance", &ChaseCamera::distance);
    r.field("height", &ChaseCamera::height);
    r.field("lookHeight", &ChaseCamera::lookHeight);
    r.field("positionDamping", &ChaseCamera::positionDamping);
    r.field("rotationDamping", &ChaseCamera::rotationDamping);
    r.op("Snap", &ChaseCamera::snap);
}

GameObject* ChaseCamera::followed() const {
    if (GameObject* t = target.get()) {
        return t;
    }
    CarController* car = CarController::current();
    return car ? &car->gameObject() : nullptr;
}

bool ChaseCamera::desiredPose(Vec3& position, Vec3& focus) const {
    GameObject* t = followed();
    if (t == nullptr) {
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
    focus = tt.position() + kUp * lookHeight;
    position = tt.position() - back * distance + kUp * height;
    return true;
}

void ChaseCamera::snap() {
    Vec3 p;
    Vec3 focus;
    if (desiredPose(p, focus)) {
        transform().setPositionAndRotation(p, lookRotation(focus - p, kUp));
    }
}

void ChaseCamera::start() {
    snap();
}

void ChaseCamera::lateUpdate() {
    Vec3 p;
    Vec3 focus;
    if (!desiredPose(p, focus)) {
        return;
    }
    const float dt = world().deltaTime();
    const float kp = 1.0f - std::exp(-positionDamping * dt);
    const float kr = 1.0f - std::exp(-rotationDamping * dt);
    Transform& t = transform();
    const Vec3 eased = lerp(t.position(), p, kp);
    t.setPositionAndRotation(eased, slerp(t.rotation(), lookRotation(focus - eased, kUp), kr));
}

} // namespace engine
