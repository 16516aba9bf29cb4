#pragma once
// The interface of the template driving scene: the on-screen driving controls, the driving screen
// (pause, the mode's caption, the coin wallet, the speed, the test drive's clock) and the panels
// over it (pause; a stunt level's complete and failed).
#include "scenes/VtGameplayParts.h"

namespace scenes::vtplay {

/// The driving package's controls and the "VtGameplayHUD" canvas.
void buildDrivingScreen(Parts& p);
/// The "VtGameplayPanels" canvas; the buttons act through the scene's controller.
void buildPanels(Parts& p);

} // namespace scenes::vtplay
