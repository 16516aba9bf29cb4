#include "game/world/MiniMap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "engine/vehicle/CarController.h"

namespace game {

ENGINE_REFLECT(MiniMap) {
    r.field("worldMin", &MiniMap::worldMin);
    r.field("worldMax", &MiniMap::worldMax);
    r.field("playerDot", &MiniMap::playerDot);
    r.field("thiefDot", &MiniMap::thiefDot);
    r.field("goalDot", &MiniMap::goalDot);
    r.field("mission", &MiniMap::mission);
    r.field("goal", &MiniMap::goal);
}

engine::Vec2 MiniMap::mapPoint(const engine::Vec3& world, engine::Vec2 size) const {
    const engine::Vec2 span = worldMax - worldMin;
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
}

} // namespace game
