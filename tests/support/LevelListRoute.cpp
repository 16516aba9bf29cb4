#include "support/LevelListRoute.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace testing_support {

using engine::Vec3;

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

std::vector<RoutePoint> roadOf(const engine::GameObject& level) {
    constexpr float kCruise = 120.0f;
    // Off a ramp at a steady speed, so the car flies a short way and lands square on its wheels.
    constexpr float kJump = 90.0f;
    std::vector<RoutePoint> route;
    const engine::GameObject* lastTurn = nullptr;
    for (const engine::GameObject* piece : level.children()) {
        const std::string& name = piece->name();
        const engine::Transform& t = piece->transform();
        const Vec3 ahead = t.rotation() * engine::kForward;
        if (name == "Turn") {
            // A turn is two pads on one centre: the heading in, and the heading out.
            if (lastTurn != nullptr &&
                glm::distance(lastTurn->transform().position(), t.position()) < 0.01f) {
                const Vec3 in = lastTurn->transform().rotation() * engine::kForward;
                const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(in, ahead), -1.0f, 1.0f)));
                route.push_back({t.position(), std::clamp(60.0f - 0.6f * degrees, 30.0f, 50.0f)});
            }
            lastTurn = piece;
            continue;
        }
        float half = 0.0f;
        if (name == "Platform") {
            half = piece->getComponent<engine::BoxCollider>()->size().z * 0.5f;
        } else if (name == "Ramp") {
            const auto& mesh = piece->getComponent<engine::MeshRenderer>()->mesh;
            half = (mesh->boundsMax().z - mesh->boundsMin().z) * 0.5f;
        } else {
            continue;
        }
        const float kmh = name == "Ramp" ? kJump : kCruise;
        route.push_back({t.position() - ahead * half, kmh});
        route.push_back({t.position() + ahead * half, kmh});
    }
    return route;
}

} // namespace testing_support
