/*
 * Each update compares the car's position with the last recorded one, flattens the difference to
 * the ground plane and adds its length to the score if it passes the direction and step tests.
 */
#include "game/world/EndlessDrive.h"

#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace game {

ENGINE_REFLECT(EndlessDrive) {
    r.field("car", &EndlessDrive::car);
    r.field("distanceText", &EndlessDrive::distanceText);
    r.field("distance", &EndlessDrive::distance);
    r.field("maxStep", &EndlessDrive::maxStep);
}

engine::GameObject* EndlessDrive::driven() const {
    if (car) {
        return car.get();
    }
    engine::CarController* current = engine::CarController::current();
    return current ? &current->gameObject() : nullptr;
}

void EndlessDrive::start() {
    show();
}

void EndlessDrive::update() {
    engine::GameObject* c = driven();
    if (c == nullptr) {
        // Losing the car drops the reference point, so the next car's first frame records a
        // position and scores nothing.
        m_hasLast = false;
        return;
    }
    const engine::Vec3 at = c->transform().position();
    if (m_hasLast) {
        engine::Vec3 moved = at - m_last;
        moved.y = 0.0f;
        const float step = glm::length(moved);
        engine::Vec3 ahead = c->transform().forward();
        ahead.y = 0.0f;
        // With maxStep 10, a move of 0.5 m ahead adds 0.5 and one of 12 m adds nothing. The
        // reference point moves on either way, so counting resumes next frame.
        if (step <= maxStep && glm::dot(moved, ahead) > 0.0f) {
            distance += step;
            show();
        }
    }
    m_last = at;
    m_hasLast = true;
}

void EndlessDrive::show() {
    if (distanceText) {
        distanceText->text = fmt::format("{} m", static_cast<int>(distance));
    }
}

} // namespace game
