#pragma once
// What the level-list driving scenes "GamePlay" and "EndlessMode" share: their sky, the cars the
// level-list car shop sells as prefabs ready to drive, the chase camera, and the driving screen and
// panels served by the scene's GameManager.
#include "engine/core/Math.h"
#include "game/garage/CarStats.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace game {
class GameManager;
} // namespace game

namespace scenes::levellist {

/// Canvas and panel paths the scripts and tests press.
inline constexpr const char* kHudCanvas = "GamePlayHUD";
inline constexpr const char* kPanelsCanvas = "GamePlayPanels";
/// Where the speedometer's text is, for the cars to find when they are placed.
inline constexpr const char* kSpeedPath = "GamePlayHUD/DrivingUI/Speedometer/Speed";

/// The shop's car file, when the game has one: one car prefab per car, in the shop's order.
inline constexpr const char* kShopCarsFile = "levellist/cars.json";

/// The level-list car shop's records by "Car" index, read from the shop in levellist/cars.json (its
/// CarsManager's carsStatsValue; without a shop, the stunt garage's cars in their order), each
/// CarModel turned into a registered prefab that builds that car ready for the driving scenes:
/// tagged "Player", with the player's hands on it, its PlayerDetection, an engine note and a
/// speedometer that finds the driving screen's speed text.
std::vector<game::CarStats> carModels();

/// Sky, fog and sun over open country.
void buildSky(engine::World& w);
/// The chase camera "DriveCamera" (it follows the current player car).
engine::GameObject* buildCamera(engine::World& w, const engine::Vec3& at);

/// What the driving screen and the panels are built for.
struct Screen {
    std::string caption;   ///< "LEVEL 3", "ENDLESS DRIVE"
    bool results = true;   ///< the complete and failed panels (levels only)
    bool distance = false; ///< the endless drive's distance card
    engine::GameObject* drivingUi = nullptr;
    engine::GameObject* controls = nullptr; ///< the driving package's on-screen controls
    engine::GameObject* distanceLabel = nullptr;
};

/// The on-screen controls, the "GamePlayHUD" canvas (pause, caption, "Cash", speed, BOOST) and the
/// "GamePlayPanels" canvas (pause; complete and failed when `screen.results`), wired to `game`,
/// whose interface fields it sets. Escape, Return, R and M press the panels' buttons.
void buildScreen(engine::World& w, game::GameManager& game, Screen& screen);

} // namespace scenes::levellist
