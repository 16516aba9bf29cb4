#pragma once
// The car's speedometer: samples the speed every frame and shows it, in whole km/h, on the driving
// screen's speed text when the scene gives it one.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"

namespace game {

class realSpeedOMeter : public engine::Component {
    ENGINE_COMPONENT(realSpeedOMeter, engine::Component)

    engine::Ref<engine::CarController> car; ///< fetched when it starts
    float speedo = 0.0f;                    ///< speed of the latest frame, km/h
    engine::Ref<engine::Text> SpeedText;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
