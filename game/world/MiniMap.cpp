/*
 * Moves the radar's dots over the map panel each frame. lateUpdate reads the panel's size and
 * hands each dot, with the object it follows, to place, which hides the dot or sets it at the
 * point mapPoint works out. Police need one more step: placePolice collects the cars in range into
 * m_near and deals the nearest ones out to the available marks.
 */
#include "game/world/MiniMap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/CarController.h"
#include "game/world/PursuitDriver.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REFLECT(MiniMap) {
    r.field("worldMin", &MiniMap::worldMin);
    r.field("worldMax", &MiniMap::worldMax);
    r.field("playerDot", &MiniMap::playerDot);
    r.field("thiefDot", &MiniMap::thiefDot);
    r.field("goalDot", &MiniMap::goalDot);
    r.field("mission", &MiniMap::mission);
    r.field("goal", &MiniMap::goal);
    r.field("policeDots", &MiniMap::policeDots);
    r.field("policeRange", &MiniMap::policeRange);
}

engine::Vec2 MiniMap::mapPoint(const engine::Vec3& world, engine::Vec2 size) const {
    const engine::Vec2 span = worldMax - worldMin;
    // A place outside the map is held at its edge, and a map of zero width puts it in the middle
    // instead of dividing by zero. With bounds of -250 to 250 and a 200 by 200 panel, x = 125, z =
    // 0 gives u = 0.75, v = 0.5 and the point (150, 100).
    const float u = span.x != 0.0f ? engine::clamp01((world.x - worldMin.x) / span.x) : 0.5f;
    const float v = span.y != 0.0f ? engine::clamp01((world.z - worldMin.y) / span.y) : 0.5f;
    // Canvas y grows downwards; north (+z) is up on the map.
    return {u * size.x, (1.0f - v) * size.y};
}

void MiniMap::place(const engine::Ref<engine::GameObject>& dot, const engine::GameObject* followed,
                    engine::Vec2 size) {
    if (!dot) {
        return;
    }
    const bool shown = followed != nullptr && followed->activeInHierarchy();
    dot->setActive(shown);
    auto* widget = dot->getComponent<engine::Widget>();
    if (!shown || widget == nullptr) {
        return;
    }
    // mapPoint counts from the panel's corner, so the dot is anchored there, and the centred pivot
    // puts its middle on the point.
    widget->anchor = {0.0f, 0.0f};
    widget->pivot = {0.5f, 0.5f};
    widget->position = mapPoint(followed->transform().position(), size);
}

void MiniMap::lateUpdate() {
    const auto* panel = gameObject().getComponent<engine::Widget>();
    if (panel == nullptr) {
        return;
    }
    const engine::Vec2 size{panel->rect().w, panel->rect().h};
    const engine::CarController* car = engine::CarController::current();
    place(playerDot, car ? &car->gameObject() : nullptr, size);
    place(thiefDot, mission ? mission->objcar.get() : nullptr, size);
    place(goalDot, goal.get(), size);
    if (!policeDots.empty()) {
        // The origin is a mere filler: without a current car placePolice measures no distances and
        // hides the marks.
        placePolice(car ? car->transform().position() : engine::Vec3(0.0f), size);
    }
}

void MiniMap::placePolice(const engine::Vec3& player, engine::Vec2 size) {
    m_near.clear();
    if (engine::CarController::current() != nullptr) {
        for (const engine::Ref<PursuitDriver>& police : PursuitDriver::onDuty()) {
            // onDuty() is shared between worlds, so cars of another world are passed over.
            if (!police || &police->world() != &world()) {
                continue;
            }
            engine::GameObject& car = police->gameObject();
            const auto* controller = car.getComponent<engine::CarController>();
            if (!car.activeInHierarchy() || (controller != nullptr && !controller->engineRunning)) {
                continue;
            }
            const engine::Vec3 d = car.transform().position() - player;
            // Ground distance, height ignored: 90 m by 120 m makes 150 m, still inside the default
            // range.
            const float distance = std::sqrt(d.x * d.x + d.z * d.z);
            if (distance <= policeRange) {
                m_near.emplace_back(distance, &car);
            }
        }
    }
    const size_t shown = std::min(m_near.size(), policeDots.size());
    // Orders just the part that gets a mark: with seven cars and three marks, the nearest three.
    std::partial_sort(m_near.begin(), m_near.begin() + static_cast<std::ptrdiff_t>(shown), m_near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    // Runs over the marks, not the cars, so that leftover marks receive null and are hidden.
    for (size_t i = 0; i < policeDots.size(); ++i) {
        place(policeDots[i], i < shown ? m_near[i].second : nullptr, size);
    }
}

} // namespace game
