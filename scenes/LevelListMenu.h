#pragma once
// The level-list game's menu screens, built beside the main game's screens on the hub's canvas: its
// main screen, the car shop, the mode and level selections, its exit, settings and promotion
// panels, and a button on the hub that opens them. Its cars come from the content file
// levellist/cars.json, one prefab per car built by the "LevelListCar" generator.
#include "engine/ui/UiBuilder.h"
#include "game/garage/CarStats.h"

#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace scenes::levellist {

inline constexpr const char* kCarsFile = "levellist/cars.json";
inline constexpr const char* kCarGenerator = "LevelListCar";
/// Levels of the level list (indexes 0 to 18).
inline constexpr int kLevelCount = 19;

/// The shop's cars in file order, their prefabs registered: a car's place in the list is the "Car"
/// key the shop stores and the driving scene reads. A car with a mistake is logged and left out.
const std::vector<game::CarStats>& levelListCars();

/// Registers the "LevelListCar" generator (once, at start-up): a drivable car (tag "Player", no
/// input of its own) with its own paint and body shape.
void registerLevelListCar();

/// Builds the screens into `canvas` (hidden under "LevelList"), and on `hub` the button that opens
/// them. While they are open the hub's screen and its 3D showroom `hubShowroom` are hidden.
void buildLevelListMenu(engine::World& w, engine::UiParent canvas, engine::GameObject* hub,
                        engine::GameObject* hubShowroom);

} // namespace scenes::levellist
