#pragma once
// The level controller of the template driving scene "VT_Gameplay": spawns the chosen garage car,
// keeps only the current level object, runs the level's time limit, pays the level's coin and gem
// rewards, and serves the pause, resume, restart, next-level, main-menu and doubled-reward buttons.
// The stunt and free-ride controller (Custom) runs in the same scene and drives the sub-modes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"
#include "game/garage/PlayerAttributes.h"
#include "game/menus/Scenes.h"

#include <string>
#include <vector>

namespace game {

/// One level of the scene.
struct Level_Data {
    ENGINE_RECORD(Level_Data)
    engine::Ref<engine::GameObject> LevelObject; ///< shown for the current level, destroyed for the others
    engine::Ref<engine::GameObject> SpawnPoint;  ///< car start pose of the drift free ride
    std::string Objectives;
    bool isTimeBased = false; ///< the level has a time limit of Minutes:Seconds
    int Minutes = 0;
    int Seconds = 0;
    bool isRewardBase = false; ///< the level pays coinReward / gemReward on completion
    int coinReward = 0;
    int gemReward = 0;
};

/// The scene's result and pause widgets.
struct Game_Dialogues {
    ENGINE_RECORD(Game_Dialogues)
    engine::Ref<engine::GameObject> levelCompleteText, LevelComplete, levelFailedText, LevelFailed;
    engine::Ref<engine::Text> levelCompleteGem, levelCompleteReward;
    engine::Ref<engine::GameObject> gameCompleteRewardCoinsObj, gameCompleteRewardGemsObj, doubleRewardBtn;
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::GameObject> LoadingScreen; ///< shown before every scene change
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> Timer_txt;
    engine::Ref<engine::GameObject> objectivePanel;
    engine::Ref<engine::Text> objectiveText;
};

class VT_GameController : public engine::Component, public DoubleLevelReward {
    ENGINE_COMPONENT(VT_GameController, engine::Component)

    /// The live controller: the last one created, or null.
    static engine::Ref<VT_GameController> instance;

    Scenes PreviousScene = Scenes::VT_LevelSelection;
    Scenes MainMenu = Scenes::VT_MainMenu; ///< loaded by mainMenu()
    /// Car templates (prefab names) by car index ("carnum"): the garage's cars in its order.
    std::vector<std::string> players;
    int playableLevels = 0; ///< "Playablelevels1", read when the scene starts
    std::vector<Level_Data> levels;
    Game_Dialogues Game_Elements;
    ScreenSwitch LevelCompleteEvent, LevelFailedEvent, LevelStartEvent; ///< raised at those moments
    int minutes = 0, seconds = 0;                                       ///< the time left, for display
    std::string time;                                                   ///< the time left as "mm:ss"
    bool isTimerEnabled = false;
    bool TimerPaused = false;
    float LevelTime = 0.0f; ///< seconds left
    engine::Ref<engine::GameObject> nosbutton;
    /// Run time: the car spawned for this run (a copy of players["carnum"]).
    engine::Ref<engine::GameObject> playerCar;

    /// Becomes the live controller and spawns the chosen car, before anything in the scene starts.
    void awake() override;
    void onDestroy() override;
    /// Keeps the current level, starts its clock and raises LevelStartEvent.
    void start() override;

    /// Ends the run as completed (once; refused after a time-out): reward, progress, banner, and
    /// the panel 1 s later with time stopped.
    void levelCompleted();
    /// The next level (after level 29 a replay level from 6 to 28), through a reload.
    void NextBtn();
    void mainMenu();
    /// Reloads the scene on the same level.
    void restart();
    /// Stops time and the car's sounds and shows PauseMenu; resume() gives both back.
    void gamePause();
    void resume();
    /// Asks for the "2xReward" ad.
    void doubleRewardBtn();
    /// Pays the reward this run's completion paid once more (once).
    void doubleTheReward() override;
    /// One second of the time limit; at 0 the run fails.
    void GameTimer();
    /// Moves the template to `Position`'s pose, then spawns the car (the drift free ride's start).
    void SetPlayerPosition(const std::string& Player, engine::GameObject* Position);
    void ActivePlayer();
    void ActiveLevel();
    /// Shows the level's objective on objectivePanel; hides the panel for a level without one.
    void activeLevelObjective();
    void checkLevelReward();
    engine::Routine completeDialogue();
    engine::Routine failedDialogue();

    /// levels[CurrentLevel], or null for a scene without levels (the controller moves a stored
    /// level outside the list to the nearest one when it awakes).
    Level_Data* currentLevel();
    /// players["carnum"], the nearest entry for a stored car outside the list (logged), or empty
    /// without cars.
    std::string chosenPlayer() const;

private:
    void startCompleteDialogue() { startRoutine("completeDialogue", completeDialogue()); }
    void startFailedDialogue() { startRoutine("failedDialogue", failedDialogue()); }
    /// SetPlayerPosition with the chosen car, for the scene dump and the driver.
    void placeChosenPlayer(engine::GameObject* Position) { SetPlayerPosition(chosenPlayer(), Position); }
    void spawn(const std::string& Player, const engine::Vec3& position, const engine::Quat& rotation);
    void leaveFor(const std::string& scene);
    void show(const engine::Ref<engine::GameObject>& object, bool shown, const char* field);
    /// The player car's sound holder (the "All Audio Sources" child of Custom's car), or null.
    engine::GameObject* carSounds() const;

    bool m_runEnded = false; ///< completed, or failed by time: the other ending is refused
    int m_coinsPaid = 0;     ///< completion reward paid in this run (what "2xReward" pays again)
    int m_gemsPaid = 0;
    bool m_doubled = false; ///< the doubled reward has been paid
};

} // namespace game
