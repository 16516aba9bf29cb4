#pragma once
// The main game's driving scene "Gameplay": the city with its traffic, the five player cars, free
// roam with missions and speed cameras, the police pursuit, the bomb run and the stunt levels, and
// the in-game interface. Built in several steps so the loading screen's bar moves.
#include "engine/core/World.h"

namespace scenes {

/// Builds the driving scene into the scene being loaded.
void buildGameplay(engine::SceneBuild& build);

} // namespace scenes
