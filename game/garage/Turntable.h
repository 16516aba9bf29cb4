#pragma once
// The showroom's turntable: turns its object slowly about the vertical axis.
#include "engine/core/Component.h"

namespace game {

class Turntable : public engine::Component {
    ENGINE_COMPONENT(Turntable, engine::Component)

    float degreesPerSecond = 12.0f; ///< turning speed in scaled time; negative turns the other way

    void update() override;
};

} // namespace game
