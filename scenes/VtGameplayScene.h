#pragma once
// The template screen set's driving scene "VT_Gameplay": the car the player picked and fitted in
// the garage, driven in the mode chosen ("modes": stunt levels, drift free ride, endless run, the
// timed test drive), with the driving controls, a pause panel, the speed and the coin wallet.
// Built in several steps so the loading screen's bar moves.
#include "engine/core/World.h"

namespace scenes {

/// Builds the template driving scene into the scene being loaded.
void buildVtGameplay(engine::SceneBuild& build);

} // namespace scenes
