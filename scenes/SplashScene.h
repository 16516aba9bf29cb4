#pragma once
// The start scene "VT_Splash" (build index 0): the splash, the no-network panel, the first-run
// privacy consent, and the managers that live for the whole run (ads, click sound, cross-promotion).
#include "engine/core/World.h"

namespace scenes {

/// Builds the start scene into the scene being loaded.
void buildSplash(engine::SceneBuild& build);

} // namespace scenes
