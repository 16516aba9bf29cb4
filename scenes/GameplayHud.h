#pragma once
// The interface of the driving scene: the driving screen (pause, sound, boost with its gauge, the
// brake, speedometer, cash, clocks, radars, wanted stars, bomb scores, the stunt countdown) and the
// panels over it (pause, complete, failed, busted, the mission's offer and briefing, the speed
// camera's photo and too-slow notices, the takedown banner). Buttons are wired in buildController.
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

/// The driving screen on the "GameplayHUD" canvas, and the driving package's on-screen controls.
void buildDrivingScreen(Parts& p);
/// The panels on the "GameplayPanels" canvas above it.
void buildPanels(Parts& p);

} // namespace scenes::gameplay
