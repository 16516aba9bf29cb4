#pragma once
// One car of the level-list game: the model its shop and driving scene place, its statistics bars
// and its price in "Cash".
#include "engine/core/Reflection.h"

#include <string>

namespace game {

/// A car's data, set in the scene (or read from the level-list car file). The bars are fills of
/// 0 to 1 and are shown as they are.
struct CarStats {
    ENGINE_RECORD(CarStats)
    std::string CarModel; ///< the registered prefab that builds the car
    float Acceleration = 0.0f;
    float Handling = 0.0f;
    float Grip = 0.0f;
    float TopSpeed = 0.0f;
    int Price = 0; ///< in "Cash"
};

} // namespace game
