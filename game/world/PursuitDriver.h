#pragma once
// A police car's orders: chase the player's car, ramming it (the computer driver does the driving).
#include "engine/core/Component.h"

#include <vector>

namespace game {

class PursuitDriver : public engine::Component {
    ENGINE_COMPONENT(PursuitDriver, engine::Component)
public:
    float chaseSpeed = 95.0f; ///< km/h on the straight

    /// Every step: keeps the driver on the current player car (it changes with the chosen car).
    void fixedUpdate() override;
    void onEnable() override;
    void onDisable() override;

    /// The police cars chasing now (enabled on shown cars), in the order they joined; the radar
    /// reads it each frame instead of searching the scene. Entries of destroyed cars read null.
    static const std::vector<engine::Ref<PursuitDriver>>& onDuty();
};

} // namespace game
