#pragma once
// The driver's `drive` command: scripted pedals and steering for the current car.
namespace app {

class GameHost;
class ScriptDriver;

/// Adds `drive THROTTLE STEER [BRAKE [HANDBRAKE]]` and the world system that applies it: every
/// physics step, after the car's own input source has run and before the physics step, the current
/// car gets the scripted values. `drive 0 0` (everything zero) ends the override, with or without a car.
/// Must be called before the host launches, so every world it builds carries the system.
void addDriveCommand(ScriptDriver& driver, GameHost& host);

} // namespace app
