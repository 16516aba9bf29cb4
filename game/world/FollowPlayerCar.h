#pragma once
// Rides on whichever car the player drives: the object moves under the current player car at a
// fixed local pose (the boost's exhaust flames, which the scene makes once for all five cars).
#include "engine/core/Component.h"

namespace game {

class FollowPlayerCar : public engine::Component {
    ENGINE_COMPONENT(FollowPlayerCar, engine::Component)
public:
    engine::Vec3 localPosition{0.0f}; ///< in the car's axes
    engine::Vec3 localEuler{0.0f};    ///< degrees, in the car's axes

    void lateUpdate() override;
};

} // namespace game
