#pragma once
// The hub scene "MainMenu" (build index 1): the main game's title screen and mode panel, the car
// shop with its turntable and orbiting camera, the paint shop, the stunt level list, settings, the
// exit dialogue and the cross-promotion window.
#include "engine/core/World.h"

namespace scenes {

/// Prices of the five shop cars in "GoldAmount" (car 0 is always owned).
inline constexpr int kCarPrices[5] = {0, 2000, 5000, 10000, 20000};
/// Names of the five shop cars, as the garage shows them.
inline constexpr const char* kCarNames[5] = {"CITY HATCH", "SEDAN", "COUPE GT", "WAGON 4X4", "RACER R"};

/// Builds the hub into the scene being loaded, a part per load step.
void buildMainMenu(engine::SceneBuild& build);

} // namespace scenes
