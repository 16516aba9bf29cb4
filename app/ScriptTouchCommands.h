#pragma once
// The driver's fingers and tilt: a phone's touch screen and accelerometer, fed through the same
// paths SDL's finger and sensor events take.
#include "app/ScriptDriver.h"

namespace app {

/// Adds `finger down|move|up ID X Y`: finger ID (0 to 9) of the driver's touch screen goes down,
/// moves or lifts at canvas point X Y (1280 x 720 pixels, as pointer-down takes them, at most one
/// canvas off it). Each line becomes an SDL finger event handed to engine::FingerTracker::current(),
/// as the window's are, so the interface sees it from the next frame on. A down of a finger already
/// down, or a move or up of one that is not, fails the line.
void addTouchCommands(ScriptDriver& driver);

/// `device tilt X Y Z` (the words after `device`): an accelerometer reading in m/s^2 on the device's
/// axes (x right, y up, z out of the screen; at rest it reads 9.81 away from the ground), each from
/// -160 to 160, sent as an SDL sensor event to engine::Accelerometer::current() as the sensor's are.
ScriptOutcome deviceTilt(const ScriptLine& line);

} // namespace app
