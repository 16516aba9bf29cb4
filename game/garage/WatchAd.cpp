/*
 * Two handlers for the shop's ad buttons: one requests the rewarded car ad, the other hides the
 * buttons, and neither unlocks a car itself.
 */
#include "game/garage/WatchAd.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdCalls.h"

namespace game {

ENGINE_REFLECT(WatchAd) {
    r.field("double_cash_btn", &WatchAd::double_cash_btn);
    r.field("double_cash_btn1", &WatchAd::double_cash_btn1);
    r.op("watchadColor", &WatchAd::watchadColor);
    r.op("rewardCash_unlock_color", &WatchAd::rewardCash_unlock_color);
}

void WatchAd::watchadColor() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("cars");
    }
}

// Each button may be unset, so each is tested on its own.
void WatchAd::rewardCash_unlock_color() {
    if (double_cash_btn) {
        double_cash_btn->setActive(false);
    }
    if (double_cash_btn1) {
        double_cash_btn1->setActive(false);
    }
}

} // namespace game
