#pragma once
// The driver's commands on the scripted device: memory, system text, network, vibrations and the clock.
namespace app {

class ScriptDriver;

/// Adds `device memory MB`, `device os "TEXT"`, `device online|offline`, `device expect vibrations N`
/// (the vibrations since launch), `device tilt X Y Z` (an accelerometer reading, see deviceTilt),
/// `device safe-area L T R B` (the screen pixels a notch or rounded corners hide, see
/// DeviceServices::safeAreaInsets), `clock set
/// YYYY-MM-DDTHH:MM:SS` (local time, 1970 to 2199) and `clock advance SECONDS`. On a host without the
/// scripted device they fail with a message saying so.
void addDeviceCommands(ScriptDriver& driver);

} // namespace app
