#pragma once
// What the build steps of the driving scene "Gameplay" hand to each other. The city's placements
// and its road grid are in its content file (CityContent.h).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "scenes/CityLayout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Canvas;
class Image;
class MobileControls;
class PostProcessVolume;
class Text;
} // namespace engine

namespace game {
class Countdown_Timer;
class Dialough;
class Gamplay;
class Missions_Trigger;
class PoliceStars;
class noscontroller;
} // namespace game

namespace scenes::gameplay {

/// Height of a car's root standing on the road (the driving package's ride height, rounded up).
inline constexpr float kCarOnRoad = 0.6f;

/// Names of the prefabs this scene registers.
inline constexpr const char* kPolicePrefab = "PoliceCar";
inline constexpr const char* kThiefPrefab = "ThiefCar";
inline constexpr const char* kTrafficPrefab = "TrafficCar";
inline constexpr const char* kCheckpointPrefab = "CheckpointSparkle";

/// Everything the steps share. Raw pointers: nothing is destroyed while the scene is being built.
struct Parts {
    engine::World* world = nullptr;

    // the world
    std::optional<CityLayout> layout;  ///< the road grid, when the city file gives one
    engine::GameObject* env = nullptr; ///< env_game: the city
    engine::GameObject* ground = nullptr;
    engine::GameObject* driveCamera = nullptr; ///< chase camera (main_cam)
    engine::GameObject* photoCamera = nullptr; ///< front_cam
    engine::GameObject* missionCamera = nullptr;
    engine::PostProcessVolume* postFx = nullptr;
    engine::GameObject* siren = nullptr; ///< police_sound

    // city content with behaviour
    engine::GameObject* trafficSpawner = nullptr;
    engine::GameObject* trafficManager = nullptr;
    engine::GameObject* speedCameras = nullptr;    ///< speed_cam_hide
    engine::GameObject* freeRoamCameras = nullptr; ///< speed_cam
    engine::GameObject* pursuitCamera = nullptr;   ///< speedycamera
    std::vector<engine::GameObject*> cameraHeads;  ///< every SpeedCapture object
    engine::GameObject* missionCircle = nullptr;
    game::Missions_Trigger* mission = nullptr;
    engine::GameObject* missionSigns = nullptr; ///< police_mission_hide
    std::vector<engine::GameObject*> thiefSpots;
    std::vector<engine::GameObject*> policeSpots;
    engine::GameObject* pursuitMap = nullptr; ///< Map
    std::vector<engine::GameObject*> pursuitPolice;
    engine::GameObject* escape = nullptr;

    // cars
    std::vector<engine::GameObject*> playerCars;
    engine::GameObject* carPos = nullptr;
    std::vector<engine::GameObject*> stuntStarts;
    std::vector<std::string> stuntPrefabs; ///< the level of each stunt start
    engine::GameObject* boostFlames = nullptr;
    std::vector<engine::GameObject*> boostBurn; ///< steady flames under boostFlames while the boost burns
    std::vector<engine::GameObject*> trailsLeft, trailsRight;

    // the interface
    engine::Canvas* hud = nullptr;              ///< "GameplayHUD"
    engine::GameObject* markers = nullptr;      ///< floating labels over the 3D view
    engine::MobileControls* controls = nullptr; ///< on the controls' canvas: drv_canvas
    engine::GameObject* controlPad = nullptr;   ///< ControlObject: the controls inside that canvas
    engine::GameObject* drivingUi = nullptr;    ///< GamePlay_UI
    engine::GameObject* clocks = nullptr;       ///< timeres_
    engine::GameObject* clockText = nullptr;    ///< timertxt / timetext
    engine::Text* clockLabel = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* completePanel = nullptr;
    engine::GameObject* failedPanel = nullptr;
    engine::GameObject* doubleCash = nullptr;
    engine::GameObject* bustedPanel = nullptr;
    engine::GameObject* missionFailed = nullptr;
    engine::GameObject* offer = nullptr;    ///< Mission_1
    engine::GameObject* briefing = nullptr; ///< dialogue
    game::Dialough* briefingText = nullptr;
    engine::GameObject* chasePanel = nullptr; ///< cruzer
    engine::Image* thiefHealth = nullptr;
    engine::GameObject* chaseRadar = nullptr; ///< the mission minimap
    engine::GameObject* cityRadar = nullptr;  ///< map
    engine::GameObject* pursuitHud = nullptr; ///< police_missions
    game::PoliceStars* stars = nullptr;
    engine::GameObject* takedown = nullptr; ///< PoliceTakeDown
    engine::GameObject* speedHigh = nullptr;
    engine::GameObject* speedSlow = nullptr;
    engine::Text* speedCaught = nullptr;
    engine::Text* speedNeeded = nullptr;
    engine::GameObject* stuntTimer = nullptr;
    engine::Text* score = nullptr;
    engine::Text* highScore = nullptr;
    engine::Text* speedometer = nullptr;
    engine::GameObject* soundOn = nullptr;
    engine::GameObject* soundOff = nullptr;
    engine::GameObject* boostButton = nullptr;
    engine::GameObject* boostGlow = nullptr;
    engine::GameObject* boostGauge = nullptr;
    engine::Text* failedCash = nullptr;
    engine::GameObject* cashPill = nullptr;

    // behaviour
    engine::GameObject* controller = nullptr; ///< carries Gamplay, the boost, the clock, the keys
    game::Gamplay* gamplay = nullptr;
    game::Countdown_Timer* clock = nullptr;
    game::noscontroller* boost = nullptr;
};

} // namespace scenes::gameplay
