#pragma once
// The main game's car shop: five cars shown one at a time, bought with "GoldAmount"; the car on show,
// when owned, is stored in "selectedCar" for the driving scene.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"
#include "game/garage/NotEnoughCash.h"
#include "game/state/CountingFigure.h"

#include <string>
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

    /// The statistics of the car on show, one entry per car (a missing entry shows blank).
    std::vector<std::string> names;  ///< the car's name
    std::vector<int> topSpeeds;      ///< top speed in km/h
    std::vector<int> accelerations;  ///< 0..100
    std::vector<int> handlings;      ///< 0..100
    std::vector<std::string> extras; ///< what the car carries on the turntable ("EXTRAS: SPOILER")
    engine::Ref<engine::Text> nameText, speedText, accelerationText, handlingText, extrasText;
    engine::Ref<engine::Image> speedBar, accelerationBar, handlingBar; ///< fills of the statistics
    engine::Ref<NotEnoughCash> noCash; ///< opened when Buy finds too little cash

    /// Top speed that fills the speed bar, km/h.
    static constexpr int kFullBarSpeed = 240;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    /// Next car (up to car 4), then the display; car 4 hides the next arrow.
    void Next();
    /// Previous car (down to car 0), then the display; car 0 hides the back arrow.
    void Previous();
    /// Buys the car on show when "GoldAmount" covers its price; otherwise opens `noCash`.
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
    void showStats(size_t index);

    CountingFigure m_cash;
};

} // namespace game
