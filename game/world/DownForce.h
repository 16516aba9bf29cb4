#pragma once
// Marks a down-force zone (an object tagged "downforce"): the car's trigger component reads the
// zone's pull when it drives in.
#include "engine/core/Component.h"

namespace game {

class DownForce : public engine::Component {
    ENGINE_COMPONENT(DownForce, engine::Component)

    float gravityValue = 0.0f; ///< down-force acceleration of the zone, m/s²
};

} // namespace game
