#pragma once
// The radar of the driving screen: a map panel with a dot for the player's car, the thief of a
// running mission, a fixed goal (the pursuit's escape point) and the police cars chasing near the
// player, placed by their ground position.
#include "engine/core/Component.h"
#include "game/world/Missions_Trigger.h"

#include <utility>
#include <vector>

namespace game {

class MiniMap : public engine::Component {
    ENGINE_COMPONENT(MiniMap, engine::Component)
public:
    engine::Vec2 worldMin{-250.0f, -250.0f}; ///< ground x, z at the map's bottom-left corner
    engine::Vec2 worldMax{250.0f, 250.0f};   ///< ground x, z at its top-right corner
    engine::Ref<engine::GameObject> playerDot, thiefDot, goalDot; ///< widgets inside the map panel
    engine::Ref<Missions_Trigger> mission;                        ///< whose thief car is shown
    engine::Ref<engine::GameObject> goal;                         ///< a fixed place to show (may be unset)
    /// Marks for police cars, nearest first; a mark with no police car for it is hidden. Police
    /// cars whose engine is off (wrecked) are not shown.
    std::vector<engine::Ref<engine::GameObject>> policeDots;
    float policeRange = 150.0f; ///< metres from the player within which police cars are shown

    void lateUpdate() override;

    /// Where ground point (x, z) lies on a map panel of `size` canvas pixels: x to the right, z up.
    engine::Vec2 mapPoint(const engine::Vec3& world, engine::Vec2 size) const;

private:
    void placePolice(const engine::Vec3& player, engine::Vec2 size);
    void place(const engine::Ref<engine::GameObject>& dot, const engine::GameObject* followed,
               engine::Vec2 size);

    /// Distance and car of the police in range this frame; kept between frames so it is not
    /// allocated again.
    std::vector<std::pair<float, engine::GameObject*>> m_near;
};

} // namespace game
