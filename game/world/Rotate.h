#pragma once
// A turntable: spins its object about the vertical at 100 degrees per second of scaled time.
#include "engine/core/Component.h"

namespace game {

class Rotate : public engine::Component {
    ENGINE_COMPONENT(Rotate, engine::Component)

    engine::Vec3 angle{0.0f}; ///< Euler angles in degrees, taken when it starts

    void start() override;
    void update() override;
};

} // namespace game
