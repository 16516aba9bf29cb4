#pragma once
// What the build steps of the driving scene "Gameplay" hand to each other, and the city's layout
// that the city, the cars and the interface all place things by.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <array>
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

// ---- the city: a grid of roads 120 m apart, five each way, on flat ground ----
inline constexpr std::array<float, 5> kRoadLines{-240.0f, -120.0f, 0.0f, 120.0f, 240.0f};
inline constexpr float kRoadHalfWidth = 6.0f; ///< roads are 12 m wide: one lane each way
inline constexpr float kLaneOffset = 3.0f;    ///< a lane's centre from the road's centre line
inline constexpr float kPavement = 4.0f;      ///< pavement width around every block
inline constexpr float kKerb = 0.15f;         ///< height of the pavements and blocks
inline constexpr float kCityHalf = 300.0f;    ///< the ground reaches this far from the centre
/// Height of a car's root standing on the road (the driving package's ride height, rounded up).
inline constexpr float kCarOnRoad = 0.6f;

/// The common spawn point: the right lane of the north-south avenue (x = 0), heading north (+z).
inline constexpr engine::Vec3 kSpawn{kLaneOffset, kCarOnRoad, -200.0f};
/// The free-roam mission circle on the same avenue, beyond the first speed camera.
inline constexpr engine::Vec3 kMissionCircle{0.0f, 0.0f, 60.0f};
/// The pursuit's escape point: the far north-east corner of the city.
inline constexpr engine::Vec3 kEscape{240.0f, 0.0f, 240.0f};

/// Names of the prefabs this scene registers.
inline constexpr const char* kPolicePrefab = "PoliceCar";
inline constexpr const char* kThiefPrefab = "ThiefCar";
inline constexpr const char* kTrafficPrefab = "TrafficCar";
inline constexpr const char* kCheckpointPrefab = "CheckpointSparkle";

/// Everything the steps share. Raw pointers: nothing is destroyed while the scene is being built.
struct Parts {
    engine::World* world = nullptr;

    // the world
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
