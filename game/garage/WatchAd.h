#pragma once
// The car shop's "unlock with an ad" button: asks for the car ad (the car shop on show takes the reward).
#include "engine/core/Component.h"

namespace game {

class WatchAd : public engine::Component {
    ENGINE_COMPONENT(WatchAd, engine::Component)

    engine::Ref<engine::GameObject> double_cash_btn, double_cash_btn1; ///< the ad buttons

    /// A rewarded ad for a car ("cars").
    void watchadColor();
    /// Hides both ad buttons.
    void rewardCash_unlock_color();
};

} // namespace game
