#pragma once
// The template garage's showroom: one car of `Players` at a time with its bars and price, bought
// with coins or gems or unlocked by a rewarded ad, and confirmed for the driving scene.
#include "engine/core/AsyncLoad.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ads/RewardTargets.h"
#include "game/garage/PlayerAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class VT_PlayerSelection : public engine::Component, public CarPurchaseReward {
    ENGINE_COMPONENT(VT_PlayerSelection, engine::Component)
public:
    /// The live screen (the newest), or null. The customization screen reads its `current`.
    static engine::Ref<VT_PlayerSelection> instance;

    std::string PreviousScene; ///< scene the back button loads
    std::string NextScene;     ///< scene play loads
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    int current = 0;                                       ///< index of the car on show
    engine::Ref<engine::GameObject> mainCamera;            ///< eased back while defaultPosition
    engine::Ref<engine::GameObject> cameraDefaultPosition; ///< where the camera rests
    bool defaultPosition = false;
    bool ifCustomization = false; ///< the screen has a customization entry
    ScreenSwitch onCustomization;
    ScreenSwitch backtoPlayerSelection;
    /// Run time: the load of NextScene started by play.
    std::shared_ptr<engine::AsyncLoad> async;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    /// Shows the car at `current` (clamped into the list) with its price, buttons and arrows.
    void GetPlayerInfo();
    /// The car before / after the one on show, stopping at the ends of the list.
    void Previous();
    void Next();
    /// Locked = not stored as owned, for every car but the first.
    void checkPlayerPurchasing();
    /// Pays for the car on show (coins, else gems) or asks for a rewarded ad for it.
    void buyPlayer();
    /// The car on show becomes owned without payment (what a watched "buyWithWatchVideo" grants).
    void buyWithWatchVideo() override;
    /// Stores the car on show for the driving scene, asks for an interstitial and loads NextScene.
    void PlayLevel();
    /// Shows the loading screen and loads PreviousScene.
    void BackBtn();
    /// Opens the customization screen (onCustomization).
    void cutmizationActive();
    /// The menus' click sound.
    void playBtnSound();

    /// Progress of `async` (-1 without a load), for the scene dump.
    float asyncProgress() const;
    void setAsyncProgress(float);

private:
    engine::Routine loadNextScene();
};

} // namespace game
