#pragma once
// The controller of the driving scene "Gameplay": sets the level up for the chosen mode, car and
// colour on its first frame, ends the run as completed or failed with the result screen after a
// short wait, advances the stunt-level progression, and serves the in-game buttons.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

#include <string>
#include <vector>

namespace game {

class Dialough;
class noscontroller;

class Gamplay : public engine::Component, public DoubleCashReward {
    ENGINE_COMPONENT(Gamplay, engine::Component)

    /// The game's rule: finishing levels opens the next up to "unlockedStuntLevel" 21.
    static constexpr int kDesignedLastUnlockingLevel = 20;
    /// Paid into "GoldAmount" for finishing the highest open stunt level for the first time.
    static constexpr int kCompletionBonus = 300;

    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef newcar;        ///< car model whose renderer's first shared material is painted
    ObjectRef newcar_sieren; ///< not read
    ObjectRef pause;         ///< pause panel
    int carnumb = 0;         ///< chosen car, from "selectedCar"
    int stuntLevels = 0;     ///< stunt level: the scene's value at creation, then "stuntLevels"
    ObjectRef onn, off;      ///< not read
    bool check = true;       ///< not read
    engine::Ref<engine::Rigidbody> HondaCar; ///< the player car's body (the chosen car's after set-up)
    ObjectRef SpawnedCar;                    ///< the police car spawned last
    ObjectRef PoliceCar;                     ///< not read
    ObjectRef PoliceTakeDown;                ///< "police car taken down" banner
    ObjectRef Map;                           ///< the pursuit map (mode 2)
    ObjectRef LevelCompleteDialogue;
    ObjectRef LevelFailDG;
    ObjectRef GamePlay_UI;                      ///< the in-game interface
    std::vector<ObjectRef> PolicePositions;     ///< where police reinforcements may come from
    std::vector<ObjectRef> StuntPositions;      ///< start pose of each stunt level
    std::vector<std::string> Levels;            ///< one template (prefab name) per stunt level
    ObjectRef TerrainEnv;                       ///< not read
    ObjectRef stuntTimer;                       ///< start countdown display of a stunt level
    ObjectRef ControlObject;                    ///< the on-screen driving controls
    ObjectRef ItsSpawn, ITSMangaer;             ///< traffic spawner and manager, hidden in stunt mode
    bool GameRunning = false;                   ///< set in bomb mode
    engine::Ref<engine::Text> Score, HighScore; ///< bomb score texts; their parents show in mode 3
    engine::Ref<engine::Text> LvLfailCoins;     ///< not read
    ObjectRef front_cam;                        ///< speed-camera photo camera, hidden at start
    ObjectRef env_game;                         ///< the city, hidden in stunt mode
    ObjectRef speed_cam_hide;                   ///< hidden in stunt mode
    engine::Ref<Dialough> Instruction;          ///< not read
    ObjectRef mission_circle;                   ///< free-roam mission markers
    ObjectRef speed_cam;                        ///< free-roam speed cameras
    std::vector<ObjectRef> thief_car_hit;       ///< not read
    ObjectRef traffic_spawner, trafic_manager;
    ObjectRef drv_canvas; ///< the driving package's on-screen control canvas
    ObjectRef double_cash_btn;
    ObjectRef coinbar_;                 ///< not read
    ObjectRef timeres_;                 ///< the on-screen timer group, hidden while paused
    ObjectRef police_mission_hide;      ///< hidden in modes 2 and 3
    ObjectRef speedycamera;             ///< pursuit speed camera (mode 2)
    std::vector<ObjectRef> police_cars; ///< the player's cars, one per garage index
    ObjectRef car_pos;                  ///< common spawn point of modes 1 to 3
    ObjectRef police_missions;
    ObjectRef map;                           ///< a second map, hidden in mode 2
    ObjectRef police_sound;                  ///< siren and ambience, shown in every mode
    ObjectRef mission_freemode;              ///< not read
    ObjectRef hide_Volumeon, hide_Volumeoff; ///< sound buttons, hidden when the run ends
    bool failed = false;                     ///< an interstitial came with a result screen in this run
    engine::Ref<noscontroller> _nosObject;   ///< the boost, enabled in every mode
    bool isMuted = false;                    ///< sound muted by the sound button

    // ---- added for this game ----
    /// Highest "unlockedStuntLevel" from which finishing the highest open level still opens the
    /// next: the design's 20 (so unlocking stops at 21), or less when the scene has fewer levels.
    int lastUnlockingLevel = kDesignedLastUnlockingLevel;
    /// The design's top unlocking level, 20, held to the second-to-last of `levelCount` levels so
    /// unlocking never opens a level past the list.
    static int lastUnlockingLevelOf(int levelCount);
    /// Template of the police cars that reinforce the pursuit (a prefab name).
    std::string policeCarPrefab;
    /// Reinforcements come from the PolicePositions entry nearest the player that is at least this
    /// far away (metres), so a new car never drops onto the player.
    float policeSpawnMinDistance = 25.0f;

    void awake() override;
    void onDestroy() override;
    /// The level set-up of the first frame.
    void start() override;
    /// Bomb mode: keeps the score texts up to date.
    void update() override;

    void Level_Completed();
    void Level_Failed();
    /// Hides the free-roam markers and brings a police car in near the player (SpawnedCar).
    void SpawnPoliceCar();
    void PoliceRun();
    void StuntMode();
    /// The stunt start pose for the scene's car (at creation).
    void stuntPos();
    void delayStunt();
    void CheckColor();
    void DoubleCash();
    void dbl_cash();
    void NextLevel();
    /// Leaves for the main menu through the loading screen; a paused run's time starts again.
    void menu();
    void Restart();
    /// Shows the pause panel and stops the run: time scale 0 and the car's sounds hidden, until
    /// ResumeGame() gives back the time scale and sounds from before the pause.
    void Pause();
    /// Hides the pause panel; after Pause() the run goes on as it stood before it (a run that was
    /// not paused keeps its time scale).
    void ResumeGame();
    void stering_controller();
    void tilt_controller();
    void arrow_controller();
    void ApplyBrake();
    void ReleaseBrake();
    void Voulme();
    void OpenLink(std::string link);
    void BacktoMenu() {}
    engine::Routine Death_Complete(float duration);
    engine::Routine Death_Delay(float duration);

    /// What a watched "doublecash" ad pays: the completion bonus once more, when this run paid it.
    void rewardDoubleCash() override;

    /// The body colour for "selectedcolor" `index` into `out`; false outside 0..5.
    static bool colorFor(int index, engine::Vec4& out);
    /// The chosen car object (police_cars[carnumb]) or null.
    engine::GameObject* chosenCar() const;
    /// The stunt index clamped into the stunt lists (with a log line when it had to move).
    int validStuntLevel(int index) const;

private:
    void startDeathComplete(float duration) { startRoutine("Death_Complete", Death_Complete(duration)); }
    void startDeathDelay(float duration) { startRoutine("Death_Delay", Death_Delay(duration)); }
    void placeAt(engine::GameObject& car, const engine::GameObject& pose);
    void commonEnd();
    void interstitial();
    void show(const ObjectRef& object, bool shown, const char* field);
    void showParentOf(const engine::Ref<engine::Text>& text, const char* field);
    engine::GameObject* playerCar() const;
    /// The player car's sound holder, or null.
    engine::GameObject* carSounds() const;

    int m_bonusPaid = 0;              ///< completion bonus paid in this run (what "doublecash" pays again)
    bool m_doubled = false;           ///< the doubled bonus has been paid
    bool m_paused = false;            ///< the pause panel holds the run
    float m_scaleBeforePause = 1.0f;  ///< the time scale the resume gives back
    bool m_soundsBeforePause = false; ///< the car's sounds were on when the run was paused
};

} // namespace game
