#pragma once
// The world of the template driving scene by its mode: a template stunt course over the sea for
// the stunt levels and the endless run (the list's last level), the city's road grid with its
// traffic for the free ride and the test drive; where the car starts in it; and the driven car.
#include "scenes/VtGameplayParts.h"

namespace scenes::vtplay {

/// The stored mode ("modes"); a value outside 1..4 is logged and plays the free ride.
DriveMode storedMode();
/// The stored car ("carnum"); an index outside the garage's list is logged and drives car 0.
int storedCar();
/// The stored stunt level ("stuntLevels") clamped into a list of `count` levels (logged when outside).
int storedStuntLevel(int count);
/// True for the modes played on a stunt course (the stunt levels and the endless run).
bool onCourse(DriveMode mode);

/// Sky and light; the stunt course at the stored level (the last for the endless run), or the
/// city's ground and roads. Sets the start.
void buildGround(Parts& p);
/// The city's blocks and street life (city modes).
void buildCityLife(Parts& p);
/// The city's traffic lanes, spawner and manager, running (city modes).
void buildTraffic(Parts& p);
/// The driven car under root "Player" at the start: the garage's car with the player's hands on it,
/// its stored look, an engine note and a speedometer.
void buildPlayerCar(Parts& p);

} // namespace scenes::vtplay
