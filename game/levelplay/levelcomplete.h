#pragma once
// The level-complete screen of the template driving scene: draws the run's reward, scales it by the
// coins picked up and the respawns used, shows one to three stars, pays it into "coins" and offers
// to double it through a rewarded ad.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

#include <vector>

namespace game {

class levelcomplete : public engine::Component, public CompleteScreenReward, public DoubleCashReward {
    ENGINE_COMPONENT(levelcomplete, engine::Component)

    /// Bounds of the drawn base reward, inclusive.
    static constexpr int kMinReward = 243, kMaxReward = 430;

    /// The live screen, set when it starts.
    static engine::Ref<levelcomplete> instance;

    engine::Ref<engine::Text> levelcomCoins;  ///< the reward shown
    engine::Ref<engine::Text> coinsCollected; ///< the coins picked up in the run
    int levelreward = 0;
    std::vector<engine::Ref<engine::GameObject>> stars; ///< entries 0..2: one, two, three stars
    engine::Ref<engine::Text> levelfailecoins;          ///< the failed screen's amount (islevelfail)
    engine::Ref<engine::GameObject> coins2xbutton, coins2xbutton1; ///< hidden once doubled
    bool islevelfail = false; ///< the doubling applies to the failed screen's amount

    void awake() override;
    void onDestroy() override;
    /// The first showing of the screen: pays the reward when Custom has shown it (its `wing`).
    void start() override;

    /// Computes, shows and pays the reward of the run from "coinscount" and "failtime".
    void levelcompletefunc();
    /// The doubling button: a rewarded ad for "Double Cash".
    void double_coins();
    /// Hides both doubling buttons and pays the shown amount twice more, once per run.
    void double_cash() override;
    /// "doublecash" (the stunt controller's doubled-cash button) doubles this screen's reward.
    void rewardDoubleCash() override { double_cash(); }
    void levelfailed();

    /// The reward for a drawn `base`, `coins` picked up and `respawns` used, and the stars it earns.
    struct Outcome {
        int reward;
        int stars;
    };
    static Outcome rewardFor(int base, int coins, int respawns);

private:
    bool m_doubled = false;
};

} // namespace game
