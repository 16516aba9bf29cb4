#pragma once
// What the build steps of the template driving scene "VT_Gameplay" hand to each other.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "scenes/GameplayParts.h"

#include <string>

namespace engine {
class MobileControls;
class Text;
} // namespace engine

namespace game {
class TestDriveClock;
class VtPauseMenu;
} // namespace game

namespace scenes::vtplay {

/// The scene's modes, as "modes" stores them.
enum class DriveMode {
    StuntLevels = 1,
    DriftFreeRide = 2,
    EndlessRun = 3,
    TestDrive = 4,
};

/// Everything the steps share. Raw pointers: nothing is destroyed while the scene is being built.
struct Parts {
    engine::World* world = nullptr;
    DriveMode mode = DriveMode::DriftFreeRide;
    int carIndex = 0;   ///< into templateCars()
    int level = 0;      ///< stunt level index, in the list
    int levelCount = 0; ///< stunt levels in the list

    // the world
    gameplay::Parts city;                 ///< the city's build steps share these (city modes only)
    engine::GameObject* course = nullptr; ///< the stunt course (stunt levels only)
    engine::Vec3 start{0.0f};             ///< where the car starts, facing north
    engine::GameObject* camera = nullptr; ///< the chase camera

    // the car
    engine::GameObject* player = nullptr; ///< root "Player" holding the driven car
    engine::GameObject* car = nullptr;

    // the interface
    engine::MobileControls* controls = nullptr;
    engine::GameObject* drivingUi = nullptr;
    engine::Text* speed = nullptr;
    engine::Text* clockLabel = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* completePanel = nullptr;
    engine::GameObject* failedPanel = nullptr;
    engine::GameObject* nextButton = nullptr;

    // behaviour
    engine::GameObject* controller = nullptr;
    game::VtPauseMenu* pause = nullptr;
    game::TestDriveClock* testDrive = nullptr;
};

} // namespace scenes::vtplay
