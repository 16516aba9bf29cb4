#pragma once
// The level-failed screen of the template driving scene: pays the coins picked up in the failed run
// each time it is shown, offers to double them and to skip the level, each through a rewarded ad.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

namespace game {

class levelfailed : public engine::Component, public FailedScreenReward {
    ENGINE_COMPONENT(levelfailed, engine::Component)

    /// The live screen, set when it starts.
    static engine::Ref<levelfailed> instance;

    engine::Ref<engine::Text> levelfailecoins; ///< the coins shown

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void start() override;

    /// Pays "coinscount" into "coins" and shows it (every showing of the screen).
    void levelfailed1();
    /// The doubling button: a rewarded ad for "Double_Cash".
    void double_coins1();
    /// Pays "coinscount" once more and shows twice it; once per showing.
    void double_failed() override;
    /// The skip button: a rewarded ad for "Skip_Level".
    void skip_level();
    /// Moves "stuntLevels" on as a completion does (Custom::nextStuntLevel) and restarts the scene.
    void level_skip() override;

private:
    bool m_doubled = false; ///< this showing's coins were doubled
};

} // namespace game
