#pragma once
// The city of the driving scene (env_game): ground, the road grid with its markings, pavements and
// buildings, street lights and moving props, and the places the modes use (traffic lanes, speed
// cameras, the mission circle, the pursuit's escape point and hazards). What stands where is in the
// city's content file (CityContent.h); this builds it, with the generators the file calls.
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

/// The sky, sun and fog; env_game with the ground and the roads (the file's "RoadGrid" call), and
/// the grid's layout for the steps after.
void buildCityGround(Parts& p);
/// The blocks between the roads: pavements, buildings with their windows, a park.
void buildCityBlocks(Parts& p);
/// Street lights along the grid's roads; the file's neon signs, blimps and rooftop props.
void buildCityLife(Parts& p);
/// The file's traffic lanes with the spawner and manager, speed cameras and their quiet zones, the
/// mission circle, thief release points, police spawn points, the pursuit map with its escape and
/// hazards; and the siren.
void buildCityPlay(Parts& p);

/// Registers the generators the city's file calls: "RoadGrid", "SpeedCamera", "MissionCircle",
/// "MissionArrows", "EscapeArch", "SpikeStrip", "NeonSigns", "Blimps", "RooftopProps". Before the file is
/// first read (app::registerAll).
void registerCityGenerators();

} // namespace scenes::gameplay
