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
class Custom;
class DrivenCarFitting;
class ScoreManager;
class VT_GameController;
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
    int stuntLevel = 0; ///< stunt level index, in the list
    int levelCount = 0; ///< stunt levels in the list

    // the world
    gameplay::Parts city;                 ///< the city's build steps share these (city modes only)
    engine::GameObject* course = nullptr; ///< the stunt course (stunt levels only)
    engine::Vec3 start{0.0f};             ///< where the car starts, facing north
    engine::GameObject* camera = nullptr; ///< the chase camera
    engine::GameObject* sun = nullptr;    ///< the stunt world's light

    // the interface
    engine::MobileControls* controls = nullptr;
    engine::GameObject* drivingUi = nullptr;
    engine::GameObject* intro = nullptr; ///< the intro's overlay, skip button and countdown
    engine::Text* speed = nullptr;
    engine::Text* clockLabel = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* completePanel = nullptr;
    engine::GameObject* failedPanel = nullptr;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* driftPanel = nullptr;       ///< the drift free ride's results
    engine::GameObject* driftFailedPanel = nullptr; ///< the free ride's end in the water
    engine::GameObject* continuePanel = nullptr;    ///< the continue offer
    engine::GameObject* endlessPanel = nullptr;     ///< the endless run's reward
    engine::GameObject* loading = nullptr;          ///< shown before every scene change

    // behaviour
    engine::GameObject* controller = nullptr;
    game::VT_GameController* level = nullptr;  ///< levels, the car, pause and scene changes
    game::Custom* custom = nullptr;            ///< the sub-modes
    game::ScoreManager* drift = nullptr;       ///< on the drift system object
    game::DrivenCarFitting* fitting = nullptr; ///< fits the car the controller spawns
};

} // namespace scenes::vtplay
