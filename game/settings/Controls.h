#pragma once
// Steering choices alone: the three buttons set the driving package's mobile-control mode.
#include "engine/core/Component.h"

namespace game {

class Controls : public engine::Component {
    ENGINE_COMPONENT(Controls, engine::Component)

    void stering_controller(); ///< steering wheel
    void tilt_controller();    ///< tilt (the phone's motion sensor)
    void arrow_controller();   ///< touch-screen buttons
};

} // namespace game
