#pragma once
// The stunt and free-ride controller of the template driving scene "VT_Gameplay". By "modes" it
// runs the stunt levels (1), the drift free ride (2), the endless run (3) or the timed test drive
// (4): it lays the stunt level, places and freezes the car, hands over to the intro camera and the
// start countdown, reacts to the level triggers with the complete, failed and continue sequences,
// advances the stunt progression, and ends the test drive after 50 s. The scene's level data, car
// and scene changes belong to VT_GameController.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class Custom : public engine::Component, public RespawnContinueReward {
    ENGINE_COMPONENT(Custom, engine::Component)

    using ObjectRef = engine::Ref<engine::GameObject>;

    /// Sub-modes by "modes".
    static constexpr int kStuntLevels = 1, kDriftFreeRide = 2, kEndlessRun = 3, kTestDrive = 4;
    /// Index of the endless run in Levels (the 36th template).
    static constexpr int kEndlessLevel = 35;
    /// Seconds of a test drive.
    static constexpr float kTestDriveSeconds = 50.0f;
    /// Completing the endless run (or any level from it on) replays a level drawn from these.
    static constexpr int kReplayFirst = 7, kReplayLast = 28;

    /// The live controller, set when the scene starts.
    static engine::Ref<Custom> instance;

    /// Sky materials by name: [0] for modes 2 and 4, [1] for modes 1 and 3.
    std::vector<std::string> skyboxes;
    ObjectRef cameraobject;                ///< the chase camera rig (the level triggers use it)
    ObjectRef uibuttons, fadeobj, upsdown; ///< taken over by the intro camera
    ObjectRef continuebutton;              ///< the continue offer; child 0's child 1 carries the countdown
    ObjectRef infinite_screen;             ///< the endless run's reward screen (with an Animation)
    ObjectRef its1, its2;                  ///< traffic groups of the drift free ride
    ObjectRef levelfailed1;                ///< the drift failed screen
    ObjectRef car_pos;                     ///< car start pose of the drift free ride
    engine::Ref<engine::Rigidbody> corolla_car; ///< the player car's body
    ObjectRef My_corolla_car;                   ///< the player car
    std::vector<std::string> Levels; ///< stunt level templates (prefab names), "Level 1".."Level 36"
    int stuntLevels = 0;             ///< index of the level being played
    std::vector<ObjectRef> PolicePositions;
    ObjectRef env_other_mode, env_stunts_mode; ///< the free-ride world and the stunt world
    ObjectRef stuntTimer;                      ///< the start countdown display
    ObjectRef ControlObject;                   ///< the on-screen driving controls
    ObjectRef LevelCompleteDialogue, LevelFailDG;
    ObjectRef SpawnedCar;  ///< the police car spawned last
    std::string policeCar; ///< police car template (prefab name)
    ObjectRef double_cash_btn;
    bool failed = false;   ///< a result screen was shown in this run
    ObjectRef objectl;     ///< the laid level's start point (its first child)
    int currentlevel = 0;  ///< the level number shown, stuntLevels + 1
    ObjectRef dlight;      ///< the main directional light
    bool wing = false;     ///< the complete screen was shown (read by levelcomplete)
    ObjectRef driftsystem; ///< drift scoring (ScoreManager)
    ObjectRef controlbuttons;
    ObjectRef carpos_1;             ///< car start pose of the test drive
    engine::Ref<engine::Text> time; ///< the test-drive clock
    ObjectRef levelbutton;
    float timee2 = 0.0f; ///< seconds left in the test drive
    ObjectRef reeedembutton;
    ObjectRef levelstext; ///< the level caption; child 0 carries its text
    engine::Ref<engine::AudioSource> coinsa, positions;
    std::shared_ptr<engine::AudioClip> coinssound, positionsound;
    ObjectRef pause_button;
    bool iscontinue = false; ///< the continue countdown runs
    int timetocontinue = 3;
    ObjectRef respawnbutton;                    ///< the endless run's respawn button
    engine::Ref<engine::Camera> CameraObj;      ///< the main camera (its far view limit is set)
    engine::Ref<engine::Button> animskipbutton; ///< skips the intro camera
    ObjectRef cameradrv;                        ///< the chase camera object, off during the intro
    // Set but never read, kept for the scene dump.
    bool onetime = false, isinfinity = false, isskipanim = false;
    int i = 0;
    // Declared for the scene and read by nothing.
    ObjectRef mode, car;
    std::vector<ObjectRef> StuntPositions;
    ObjectRef mini_map, camneraa, spawner;
    float distance = 0.0f;
    ObjectRef finishend, cameraaa;
    engine::Ref<engine::Text> driftscore, driftcoins, levelfailecoins, levelscom;

    /// Run time: the copy of the stunt level laid for this run (its first child is objectl).
    ObjectRef laidLevel;

    /// The stunt level that follows a completion of stored level `stored`: the next one below the
    /// endless run, else a replay drawn uniformly from kReplayFirst..kReplayLast. Never past the list.
    static int nextStuntLevel(int stored, engine::Random& random);

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    void Level_Completed();
    void Level_Failed();
    void continueif();
    void continuead();
    void continuefunc();
    void second11();
    void infinite_complete();
    void ohhyeah();
    void coinsoundd();
    void positionsoundd();
    void respawnner();
    void stuntmode1();
    void skipanimation();
    void delayStunt();
    void carkine();
    void thisfunc();
    void driftfail();
    void jump_to();
    void jumpto();
    void DoubleCash();
    void dbl_cash();
    void stering_controller();
    void tilt_controller();
    void arrow_controller();
    /// The "respawn" ad reward, the controller's part: the continue offer closes.
    void rewardRespawnContinue() override;
    void PoliceRun();
    void SpawnPoliceCar();
    void StuntMode();
    void stuntPos();

private:
    engine::Routine newfunction1();
    engine::Routine Death_Complete(float wait);
    engine::Routine Death_Delay(float wait);
    engine::Routine startgame();
    void startDeathComplete(float wait) { startRoutine("Death_Complete", Death_Complete(wait)); }
    void startDeathDelay(float wait) { startRoutine("Death_Delay", Death_Delay(wait)); }

    void show(const ObjectRef& object, bool shown, const char* field);
    /// Makes the player car's body kinematic (frozen) or dynamic again.
    void freezeCar(bool frozen);
    /// Puts the player car on `pose`: position first, then rotation.
    void placeCar(const ObjectRef& pose, const char* field);
    void setSky(size_t index);
    void findPlayerCar();
    void fillBoostLists();
    engine::Text* continueText() const;
    std::string coinClip() const { return coinssound ? coinssound->name() : ""; }
    void setCoinClip(std::string name);
    std::string positionClip() const { return positionsound ? positionsound->name() : ""; }
    void setPositionClip(std::string name);

    bool m_testDriveOver = false; ///< the test drive's end has been handled
};

} // namespace game
