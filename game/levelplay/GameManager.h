#pragma once
// The controller of the level-list driving scene "GamePlay": shows the chosen one of the 19 levels,
// puts a copy of the chosen car at that level's start, and serves the pause, resume, restart, menu,
// boost-push and next-level buttons. The car's PlayerDetection ends the run through
// onLevelComplete() and onLevelFailed() of the live controller, `instance`.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/garage/CarStats.h"

#include <string>
#include <vector>

namespace game {

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager, engine::Component)

    /// The list's levels: "LevelSelected" above this is played as level 0.
    static constexpr int kLastLevel = 18;
    /// The boost push: an acceleration of this many m/s² for one physics step.
    static constexpr float kPush = 1000.0f;
    /// What the revive countdown shows when the scene starts.
    static constexpr float kReviveSeconds = 10.0f;

    using ObjectRef = engine::Ref<engine::GameObject>;

    static engine::Ref<GameManager> instance; ///< the live controller, set when the scene starts

    /// The level-list car shop's records by car index ("Car"); their CarModel is the car placed.
    std::vector<CarStats> carsStatsValue;
    std::vector<ObjectRef> Levels;        ///< the level objects, index 0 to 18
    std::vector<ObjectRef> startPosition; ///< start pose of each level, same index
    ObjectRef levelCompletePanel, levelFailedPanel, PausePanel;
    ObjectRef gameplayCanvas;                    ///< the in-game interface, hidden when the run ends
    ObjectRef DrvCanvas;                         ///< the on-screen driving controls
    ObjectRef checkPoint;                        ///< the last checkpoint passed (set by PlayerDetection)
    engine::Ref<engine::Text> gameCoins;         ///< the cash on the driving screen
    engine::Ref<engine::Text> levelCompleteText; ///< the whole "Cash" balance on the complete panel
    engine::Ref<engine::Text> countDown;         ///< the revive countdown (shows 10; no revive here)
    float reviveCounting = kReviveSeconds;

    // The revive and the endless set-up are declared for the scenes; no logic reads them.
    ObjectRef EndlessPosition;
    ObjectRef revivePanel, reviveSimpleBtn, reviveWatchVideo, reviveFilled;
    int num = 0;
    int reviveCount = 0;
    int activeLevel = 0;
    bool reviveOn = false;
    bool GameRunning = false;

    /// Level-list mode ("Mode" 1): the level "LevelSelected" shown and the car "Car" at its start.
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    /// The finish (2.5 s after it): normal time, the complete panel with "Cash", the interface hidden.
    void onLevelComplete();
    /// A failure (1 s after it): normal time, the failed panel, the interface hidden.
    void onLevelFailed();
    void Pause();
    void Resume();
    /// Plays the scene again, by its name.
    void Restart();
    /// Straight back to "MainMenu".
    void MainMenu();
    /// The boost button: pushes the car against this controller's own facing.
    void carNos();
    /// Opens the next level when this was the highest open one, then plays the next (18 wraps to 0).
    void NextBtn();

    /// The car copy placed at set-up, or null (endless setting, or nothing to place).
    engine::GameObject* car() const { return m_car.get(); }

private:
    void show(const ObjectRef& object, bool shown, const char* field);
    ObjectRef m_car;
};

} // namespace game
