#pragma once
// The template's level-selection screen: a mode panel (ModeSelection) in front of a stunt level list,
// the rewarded-ad locks of modes 3 and 4, and the in-scene loading panel that starts the drive.
#include "engine/core/AsyncLoad.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/ads/RewardTargets.h"
#include "game/menus/Scenes.h"

#include <memory>
#include <vector>

namespace game {

/// Level buttons sit under LevelsPanel, each named with its level number ("1", "2", ...), with the
/// selection highlight as child 0 and the caption text on child 4. The screen numbers and wires them
/// itself when it starts, shown or hidden, and preselects the highest open stunt level.
class VT_LevelSelection : public engine::Component, public ModeUnlockReward {
    ENGINE_COMPONENT(VT_LevelSelection, engine::Component)

    /// The live screen: the last one created, or null.
    static engine::Ref<VT_LevelSelection> instance;

    Scenes PreviousScene = Scenes::VT_MainMenu;            ///< loaded by the back button
    Scenes NextScene = Scenes::VT_Gameplay;                ///< handed to the loading panel
    bool Locked = false;                                   ///< LevelsInit derives the locks from progress
    int PlayableLevels = 6;                                ///< LevelsInit's limit; 35 once the screen starts
    engine::Ref<engine::GameObject> LoadingScreen;         ///< in-scene loading panel (carries a LoadScene)
    engine::Ref<engine::GameObject> LevelsPanel;           ///< parent of every level button
    engine::Ref<engine::GameObject> ModeSelection;         ///< the mode panel
    engine::Ref<engine::GameObject> LevelSelection;        ///< the level panel
    engine::Ref<engine::GameObject> mode3Locked;           ///< lock overlay of mode 3
    engine::Ref<engine::GameObject> mode4locked;           ///< lock overlay of mode 4
    engine::Ref<engine::GameObject> loadingscreen1;        ///< loading picture of the back button
    std::vector<engine::Ref<engine::Button>> LevelButtons; ///< the level buttons by number (at start)
    std::shared_ptr<engine::AsyncLoad> async;              ///< the load LevelStart started
    bool isselect = false;                                 ///< a level is chosen: play may go on
    int lastlevel = 0;                                     ///< index of the chosen level
    int currentmode = 0;                                   ///< mode of the mode panel, 1..4

    /// Becomes instance and the target of the "Mode3" reward.
    void awake() override;
    void onDestroy() override;
    /// PlayableLevels 35, nothing chosen, time scale 1, audio un-paused, loading panel hidden, then
    /// CacheButtons(), AutoPlay(), and the locks of modes already opened hidden.
    void start() override;

    /// Collects every level button under LevelsPanel (hidden ones too), orders them by the number
    /// their objects are named with, hides their highlights, captions them "Level <name>" and makes
    /// button k choose level k. A button whose name is not a number is logged and left out.
    void CacheButtons();
    /// Chooses the highest open stunt level ("unlockedStuntLevel", stored again as "stuntLevels"),
    /// kept within the list, and shows its highlight.
    void AutoPlay();
    /// Moves the highlight from the chosen level to `level`, which becomes the chosen one and is
    /// stored as "stuntLevels". Locks are the buttons' business; a negative level is refused.
    void PlayLevel(int level);
    /// Once a level is chosen: shows the loading panel, asks for an interstitial and names NextScene
    /// as the scene the panel loads.
    void selectlevel();
    /// The mode panel's play button: stores currentmode ("modes", "playMode") and moves on by mode:
    /// 1 to the level list, 2 and 3 to the loading panel with NextScene, 4 to the loading panel with
    /// the scene already named; other modes do nothing. Clicks.
    void playMode();
    /// Shows loadingscreen1 and loads PreviousScene.
    void BackBtn();
    /// Asks the ad manager for the "Mode3" rewarded ad; watching it opens mode 3.
    void mode3Unlocked();
    /// Asks the ad manager for the "Mode4" rewarded ad and opens mode 4 at once.
    void mode4Unlocked();
    /// 3 or 4: hides that mode's lock and stores "UnlockMode3"/"UnlockMode4" = 2; others nothing.
    void unlockMode(int modeNumber) override;
    /// Shows the mode panel, hides the level list, and sets which buttons can be pressed: with
    /// Locked, those below the template's "Level" and PlayableLevels; without, those up to
    /// PlayableLevels.
    void LevelsInit();
    /// Loads NextScene in the background, kept in async, until it replaces this scene.
    engine::Routine LevelStart();

private:
    void startLevelStart();
    void forgetButtons();
    engine::GameObject* highlightOf(int level) const;
    float asyncProgress() const;
    void setAsyncProgress(float);

    std::vector<int> m_pressListeners; ///< ids of the press handlers CacheButtons added
};

} // namespace game
