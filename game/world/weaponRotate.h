#pragma once
// A touch orbit around a vehicle: one moving finger swings the view and narrows the main camera's
// field of view; with no finger the view drifts round slowly and widens again.
#include "engine/core/Component.h"

#include <map>

namespace game {

class weaponRotate : public engine::Component {
    ENGINE_COMPONENT(weaponRotate, engine::Component)

    float cameraRotateSpeed = 5.0f;
    engine::Ref<engine::GameObject> vehicleRoot; ///< the pivot
    float x = 0.0f;                              ///< current turn per frame, degrees

    void update() override;

private:
    std::map<int, engine::Vec2> m_lastTouch; ///< where each finger was last frame (for its movement)
};

} // namespace game
