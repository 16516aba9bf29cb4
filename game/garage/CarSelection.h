#pragma once
// The main game's car shop: five cars shown one at a time, bought with "GoldAmount"; the car on show,
// when owned, is stored in "selectedCar" for the driving scene.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

#include <vector>

namespace game {

class CarSelection : public engine::Component, public CarUnlockReward {
    ENGINE_COMPONENT(CarSelection, engine::Component)

    /// Highest car index: the shop holds exactly five cars.
    static constexpr int kLastCar = 4;

    std::vector<engine::Ref<engine::GameObject>> cars; ///< one object per car, one shown at a time
    std::vector<int> prices;                           ///< price per car in "GoldAmount"
    engine::Ref<engine::GameObject> playbtn, buybtn;
    engine::Ref<engine::Text> Pricetxt, coins; ///< price of the car on show; the cash
    engine::Ref<engine::GameObject> prv_hide, NXTBTN, BCKBTN, mainMenu, carselection;
    int i = 0; ///< index of the car on show

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    /// Next car (up to car 4), then the display; car 4 hides the next arrow.
    void Next();
    /// Previous car (down to car 0), then the display; car 0 hides the back arrow.
    void Previous();
    /// Buys the car on show when "GoldAmount" covers its price.
    void Buy();
    /// An interstitial, network B first; the scene's wiring moves on.
    void Play_Game();
    /// Shows mainMenu, hides carselection.
    void back();
    /// A rewarded ad for a car ("cars").
    void watchadColor();
    /// What a watched car ad grants: the car on show becomes owned and chosen.
    void rewardCash_unlock_color() override;

private:
    void show();
    void showOwned(bool owned);
};

} // namespace game
