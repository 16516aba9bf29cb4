#pragma once
// The city of the driving scene (env_game): ground, the road grid with its markings, pavements and
// buildings, street lights and moving props, and the places the modes use (traffic lanes, speed
// cameras, the mission circle, the pursuit's escape point and hazards).
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

/// The sky, sun and fog, the ground and the roads with their markings.
void buildCityGround(Parts& p);
/// The sixteen blocks: pavements, buildings with their windows, a park.
void buildCityBlocks(Parts& p);
/// Street lights, neon signs, and the props that move: blimps, fans, spinning signs.
void buildCityLife(Parts& p);
/// Traffic lanes with the spawner and manager, speed cameras and their quiet zones, the mission
/// circle, thief release points, police spawn points, the pursuit map with its escape and hazards.
void buildCityPlay(Parts& p);

} // namespace scenes::gameplay
