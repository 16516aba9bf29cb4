#pragma once
// The level-list game's menu screens, built beside the main game's screens on the hub's canvas: its
// main screen, the car shop, the mode and level selections, its exit, settings and promotion
// panels, and a button on the hub that opens them. The car shop comes from the content file
// levellist/cars.json: its CarsManager with the cars' records (model, bars, price in "Cash").
#include "engine/ui/UiBuilder.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace scenes::levellistmenu {

inline constexpr const char* kCarsFile = "levellist/cars.json";
/// Buttons of the level list, one per level (indexes 0 to 18).
inline constexpr int kLevelButtons = 19;

/// The car shop of the file, built hidden under `parent` (its CarsManager awakes when it is first
/// shown); a missing or broken file is logged and gives a shop without cars. The cars are the stunt
/// garage's models, in the garage's order, so a car's place in the list is the "Car" index the shop
/// stores and the level-list driving scene drives.
engine::GameObject* buildCarShop(engine::World& w, engine::GameObject* parent);

/// Builds the screens into `canvas` (hidden under "LevelList"), and on `hub` the button that opens
/// them. While they are open the hub's screen and its 3D showroom `hubShowroom` are hidden.
void buildLevelListMenu(engine::World& w, engine::UiParent canvas, engine::GameObject* hub,
                        engine::GameObject* hubShowroom);

} // namespace scenes::levellistmenu
