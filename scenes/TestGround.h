#pragma once
// A plain test ground: flat ground, a title and the main game's cash display. It is the first scene
// until the start-up scenes exist, and the place where engine pieces are tried out.
#include "engine/core/World.h"

namespace scenes {

/// Builds the test ground into the scene being loaded.
void buildTestGround(engine::SceneBuild& build);

} // namespace scenes
