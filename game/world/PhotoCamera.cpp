/*
 * Sets the camera ahead of the current car and turns it back towards it; without a car the camera
 * stays put.
 */
#include "game/world/PhotoCamera.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/CarController.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_REFLECT(PhotoCamera) {
    r.field("distance", &PhotoCamera::distance);
    r.field("height", &PhotoCamera::height);
    r.field("lookHeight", &PhotoCamera::lookHeight);
}

void PhotoCamera::place() {
    engine::CarController* car = engine::CarController::current();
    if (car == nullptr) {
        return;
    }
    const engine::Transform& t = car->transform();
    engine::Vec3 ahead = t.forward();
    ahead.y = 0.0f;
    // A car standing on its nose has almost no ground direction, and normalizing a zero vector
    // gives NaN, so a fixed direction steps in.
    ahead = glm::dot(ahead, ahead) > 1e-6f ? glm::normalize(ahead) : engine::kForward;
    const engine::Vec3 eye = t.position() + ahead * distance + engine::kUp * height;
    const engine::Vec3 focus = t.position() + engine::kUp * lookHeight;
    transform().setPositionAndRotation(eye, engine::lookRotation(focus - eye));
}

} // namespace game
