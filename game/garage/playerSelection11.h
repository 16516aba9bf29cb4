#pragma once
// The reduced template showroom: the cars of `Players` with bars and price, bought with coins or
// gems or unlocked by a rewarded ad; play leaves the scene change to the loading screen.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ads/RewardTargets.h"
#include "game/garage/PlayerAttributes.h"

#include <vector>

namespace game {

class playerSelection11 : public engine::Component, public CarPurchaseReward {
    ENGINE_COMPONENT(playerSelection11, engine::Component)
public:
    /// The live screen (the newest), or null.
    static engine::Ref<playerSelection11> instance;

    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    int current = 0; ///< index of the car on show

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    /// Shows the car at `current` (clamped into the list); only a cash price has a buy button.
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
    /// Stores the car on show for the driving scene, asks for an interstitial, shows the loading
    /// screen (which changes the scene).
    void PlayLevel();
    /// Click sound and the loading screen.
    void BackBtn();
    /// Click sound (this screen has no customization of its own).
    void cutmizationActive();
    /// The menus' click sound.
    void playBtnSound();

private:
    engine::Routine waitAFrame();
};

} // namespace game
