/*
 * Drives one rewarded placement through load, show and reward, with the results arriving later in
 * callbacks. Loading only logs its outcome. Showing hands over a listener that asks the live ad
 * manager to reward the user on completion, then loads the placement again for the next show.
 */
#include "game/ads/RewardedAdsButton.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/NetworkBService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdCalls.h"

namespace game {

engine::Ref<RewardedAdsButton> RewardedAdsButton::instance;

namespace {

const bool kResetRegistered = [] {
    // Static state outlives the world, so the reference is cleared whenever the process state is
    // reset.
    engine::ProcessState::onReset([] { RewardedAdsButton::instance = nullptr; });
    return true;
}();

} // namespace

ENGINE_REFLECT(RewardedAdsButton) {
    r.field("_androidAdUnitId", &RewardedAdsButton::_androidAdUnitId);
    r.field("_iOSAdUnitId", &RewardedAdsButton::_iOSAdUnitId);
    r.field("_adUnitId", &RewardedAdsButton::_adUnitId);
    r.staticField("instance", &RewardedAdsButton::instance);
    r.op("LoadAd", &RewardedAdsButton::LoadAd);
    r.op("ShowAd", &RewardedAdsButton::ShowAd);
}

void RewardedAdsButton::awake() {
    instance = this;
    // Overwrites whatever the scene stored in the run-time field, so this assignment has to
    // precede any load or show.
    _adUnitId = _androidAdUnitId;
}

void RewardedAdsButton::LoadAd() {
    engine::log().info("Loading Ad: {}", _adUnitId);
    engine::AdNetworks::b().load(
        _adUnitId,
        {[](const std::string& placement) { engine::log().info("Ad Loaded: {}", placement); },
         [](const std::string& placement, engine::NetworkBLoadError e, const std::string& message) {
             engine::log().warn("Error loading Ad Unit {}: {} - {}", placement, engine::errorName(e),
                                message);
         }});
}

void RewardedAdsButton::ShowAd() {
    // The listener may fire after this component is destroyed. The reference then reads null,
    // which a captured raw pointer would not.
    const engine::Ref<RewardedAdsButton> self(this);
    // A copy fixes the placement this show was started for, even if the field changes before the
    // callback arrives.
    const std::string placement = _adUnitId;
    engine::NetworkBShowListener listener;
    // The completion pays even if this button's scene is gone by the time it arrives: what the
    // player watched is never lost. Only the reload needs the button.
    listener.onShowComplete = [self, placement](const std::string& shown, engine::NetworkBCompletion state) {
        // Both conditions must hold: the callback is about this placement, and the ad ran to its
        // end. A skipped ad leaves here, before the reward and before the reload.
        if (shown != placement || state != engine::NetworkBCompletion::Completed) {
            engine::log().info("Ad {} ended {}: no reward", shown, engine::completionName(state));
            return;
        }
        engine::log().info("Ad {} completed", shown);
        // The manager is looked up on completion rather than captured at show time, so whichever
        // one is live then pays. It also holds the reward string, so without it nothing can be
        // granted.
        if (AdCalls* manager = AdCalls::instance.get()) {
            manager->RewardUser();
        } else {
            engine::log().warn("Ad {} completed with no live ad manager; reward string unknown", shown);
        }
        if (self) {
            self->LoadAd();
        }
    };
    listener.onShowFailure = [](const std::string& shown, engine::NetworkBShowError e,
                                const std::string& message) {
        engine::log().warn("Error showing Ad Unit {}: {} - {}", shown, engine::errorName(e), message);
    };
    engine::AdNetworks::b().show(placement, std::move(listener));
}

} // namespace game
