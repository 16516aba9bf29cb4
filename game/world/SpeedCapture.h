#pragma once
// A speed camera beside the road: a trigger volume tagged "speedcheck" with the speed to beat and
// its own display, turning every frame to face away from the car it watches.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class Gamplay;

class SpeedCapture : public engine::Component {
    ENGINE_COMPONENT(SpeedCapture, engine::Component)

    float RequiredSpeed = 0.0f; ///< km/h to beat
    float CapturedSpeed = 0.0f; ///< km/h measured by this camera
    engine::Ref<engine::Text> RequiredSpeedText, CapturedSpeedText;
    bool rotateIt = true;                   ///< turn every frame relative to the target
    engine::Ref<engine::GameObject> target; ///< the car it turns relative to
    int x = 0;                ///< that car's index in the controller's car list ("selectedVehicle")
    engine::Ref<Gamplay> gp1; ///< the controller

    /// Takes its car from "selectedVehicle" and the controller's car list.
    void awake() override;
    void start() override;
    /// Turns so its forward axis points from the car towards it. It watches the car the player
    /// actually drives once the controller has one.
    void update() override;
    /// Shows RequiredSpeed and the whole part of CapturedSpeed on the camera's display.
    void UpdateSpeedValue();

    /// A single-precision speed as the displays write it: up to 7 significant digits (80.9, 87.53246).
    static std::string speedText(float kmh);
};

} // namespace game
