#pragma once
// The template screen set's main menu "VT_MainMenu": play, settings and exit dialogues, the volume
// slider, the rate and more-games links, the video ad that pays coins, and the way back to the hub.
#include "engine/core/World.h"

namespace scenes {

/// Builds the template main menu into the scene being loaded.
void buildVtMainMenu(engine::SceneBuild& build);

} // namespace scenes
