#pragma once
// Sits on the player's car: passing a speed camera faster than its speed freezes the game on the
// front-camera photo and pays 150 "GoldAmount" on continue; too slow shows the too-slow panel.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"

namespace game {

class SpeedCamera : public engine::Component {
    ENGINE_COMPONENT(SpeedCamera, engine::Component)

    /// Paid into "GoldAmount" for each passed camera, on continue.
    static constexpr int kReward = 150;

    engine::Ref<engine::CarController> car;  ///< the car's controller, fetched when it starts
    float car_speed = 0.0f;                  ///< speed measured at the latest camera, km/h
    float requiredspeed = 0.0f;              ///< that camera's speed to beat
    engine::Ref<engine::GameObject> high;    ///< success panel
    engine::Ref<engine::GameObject> slow;    ///< too-slow panel
    engine::Ref<engine::Text> _currentspeed; ///< measured speed on the success panel
    engine::Ref<engine::Text> req_speed;     ///< required speed on the too-slow panel
    engine::Ref<engine::GameObject> main_cam, front_cam;
    engine::Ref<engine::GameObject> controlsCanvas; ///< on-screen driving controls, hidden for the photo

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    /// Shows the success or the too-slow panel for the latest measurement.
    void WaitAndPrint();
    /// Success panel's continue button: the game resumes and the reward is paid.
    void Continue();
};

} // namespace game
