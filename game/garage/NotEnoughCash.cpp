/*
 * Runs the dialogue shown when a purchase costs more than the player has. open picks between the
 * watch button and the no-ad line from the ad state at that moment, and watchAd checks again
 * because that state can change while the dialogue is up.
 */
#include "game/garage/NotEnoughCash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdCalls.h"

namespace game {

ENGINE_REFLECT(NotEnoughCash) {
    r.field("watch", &NotEnoughCash::watch);
    r.field("noAd", &NotEnoughCash::noAd);
    r.field("reward", &NotEnoughCash::reward);
    r.op("open", &NotEnoughCash::open);
    r.op("close", &NotEnoughCash::close);
    r.op("watchAd", &NotEnoughCash::watchAd);
}

void NotEnoughCash::open() {
    const bool ready = AdCalls::rewardedAdReady();
    if (watch) {
        watch->setActive(ready);
    }
    if (noAd) {
        noAd->setActive(!ready);
    }
    gameObject().setActive(true);
}

void NotEnoughCash::close() {
    gameObject().setActive(false);
}

void NotEnoughCash::watchAd() {
    AdCalls* ads = AdCalls::instance.get();
    if (ads == nullptr || !AdCalls::rewardedAdReady()) {
        // The ad went away while the dialogue was up: say so instead of playing nothing.
        engine::log().info("not enough cash: no rewarded ad ready for '{}'", reward);
        // Opening again refreshes the two widgets from the current ad state, and the dialogue
        // stays on screen.
        open();
        return;
    }
    // The dialogue is hidden before the ad is requested, so it is not left open behind it.
    close();
    ads->RewardVideo(reward);
}

} // namespace game
