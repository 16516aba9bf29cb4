/*
 * Turns one-finger drags into a smoothed yaw step, x, and swings its own object round vehicleRoot
 * by that step each frame. Positions are kept by finger id, so m_lastTouch must be replaced only
 * after the movement has been read from it.
 */
#include "game/world/weaponRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace game {

ENGINE_REFLECT(weaponRotate) {
    r.field("cameraRotateSpeed", &weaponRotate::cameraRotateSpeed);
    r.field("vehicleRoot", &weaponRotate::vehicleRoot);
    r.field("x", &weaponRotate::x);
}

void weaponRotate::update() {
    const float dt = engine::Time::deltaTime();
    const std::vector<engine::Touch> touches = engine::Input::current().touches();
    engine::Camera* camera = engine::Camera::main();

    std::map<int, engine::Vec2> seen;
    for (const engine::Touch& t : touches) {
        seen[t.id] = t.position;
    }
    // Two or more fingers take the else branch too. A single resting finger changes neither x nor
    // the field of view, so the orbit keeps its last rate.
    if (touches.size() == 1) {
        const engine::Touch& touch = touches.front();
        if (touch.phase == engine::TouchPhase::Moved) {
            const auto last = m_lastTouch.find(touch.id);
            // A finger not seen last frame counts as unmoved, so a new touch cannot jolt the view.
            const float dx = last == m_lastTouch.end() ? 0.0f : touch.position.x - last->second.x;
            x = engine::lerp(x, std::clamp(dx, -2.0f, 2.0f) * cameraRotateSpeed, 3.0f * dt);
            if (camera) {
                camera->fieldOfView = engine::lerp(std::clamp(camera->fieldOfView, 50.0f, 60.0f), 50.0f, dt);
            }
        }
    } else {
        x = engine::lerp(x, cameraRotateSpeed * 0.02f, 3.0f * dt);
        if (camera) {
            camera->fieldOfView = engine::lerp(camera->fieldOfView, 60.0f, dt);
        }
    }
    m_lastTouch = std::move(seen);

    if (vehicleRoot) {
        // Orbit: turn about the world vertical through the pivot, carrying position and heading.
        engine::Transform& t = transform();
        const engine::Vec3 pivot = vehicleRoot->transform().position();
        const engine::Quat turn = glm::angleAxis(glm::radians(x), engine::kUp);
        t.setPositionAndRotation(pivot + turn * (t.position() - pivot), turn * t.rotation());
    }
}

} // namespace game
