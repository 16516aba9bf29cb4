/*
 * Loads network B's interstitial on request and shows it when the load answers soon enough. LoadAd
 * records the time of the ask and either shows a kept ad, joins a load under way or starts a new
 * one; onLoaded then compares the wait with maxShowDelay. An ad that arrives too late stays marked
 * as loaded for the next LoadAd. The awake step has to run first, since it chooses the placement
 * that the load, the show and the callbacks' checks use.
 */
#include "game/ads/InterstitialAdExample.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/NetworkBService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"

namespace game {

engine::Ref<InterstitialAdExample> InterstitialAdExample::instance;

namespace {

// The constant exists only so that its initializer registers the reset hook during static
// initialization.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { InterstitialAdExample::instance = nullptr; });
    return true;
}();

} // namespace

ENGINE_REFLECT(InterstitialAdExample) {
    r.field("_androidAdUnitId", &InterstitialAdExample::_androidAdUnitId);
    r.field("_iOsAdUnitId", &InterstitialAdExample::_iOsAdUnitId);
    r.field("_adUnitId", &InterstitialAdExample::_adUnitId);
    r.field("loaded", &InterstitialAdExample::loaded);
    r.field("maxShowDelay", &InterstitialAdExample::maxShowDelay);
    r.staticField("instance", &InterstitialAdExample::instance);
    r.op("LoadAd", &InterstitialAdExample::LoadAd);
    r.op("ShowAd", &InterstitialAdExample::ShowAd);
}

void InterstitialAdExample::awake() {
    // The latest component to wake takes over the static reference.
    instance = this;
    const bool iOS = engine::DeviceServices::current().platform() == engine::RuntimePlatform::IPhonePlayer;
    _adUnitId = iOS ? _iOsAdUnitId : _androidAdUnitId;
}

void InterstitialAdExample::LoadAd() {
    engine::log().info("Loading Ad: {}", _adUnitId);
    // Every ask restarts the clock, even one that joins a load under way. With asks at 10.0 and
    // 10.4 and the load done at 10.8, the wait counts as 0.4 s and the ad still shows at the
    // default limit of 0.5.
    m_askedAt = world().unscaledTime();
    if (loaded) {
        // Kept from an ask whose show came too late: this break gets it without a wait.
        ShowAd();
        engine::log().info("Ad shown");
        return;
    }
    m_showWanted = true;
    if (m_loading) {
        return; // the load under way answers this ask
    }
    // Set before the call, so that an answer arriving during load itself would not be overwritten.
    m_loading = true;
    // The answer is dropped with this component: a scene that is gone shows nothing.
    const engine::Ref<InterstitialAdExample> self(this);
    engine::AdNetworks::b().load(_adUnitId, {[self](const std::string& placement) {
                                                 if (self && placement == self->_adUnitId) {
                                                     self->onLoaded();
                                                 }
                                             },
                                             [self](const std::string& placement, engine::NetworkBLoadError e,
                                                    const std::string& message) {
                                                 if (self && placement == self->_adUnitId) {
                                                     // Both flags are cleared so that the next LoadAd
                                                     // starts a fresh load; with m_loading left set,
                                                     // every later ask would return early and wait for an
                                                     // answer that has already come. Nothing retries by
                                                     // itself.
                                                     self->m_loading = false;
                                                     self->m_showWanted = false;
                                                 }
                                                 engine::log().warn("Error loading Ad Unit: {} - {} - {}",
                                                                    placement, engine::errorName(e), message);
                                             }});
}

void InterstitialAdExample::onLoaded() {
    m_loading = false;
    loaded = true;
    if (!m_showWanted) {
        return;
    }
    m_showWanted = false;
    const double waited = world().unscaledTime() - m_askedAt;
    // A wait of exactly maxShowDelay still shows. On the late path loaded stays true, which is
    // what lets the next LoadAd show the ad at once.
    if (waited > maxShowDelay) {
        engine::log().info(
            "Ad {} loaded {:.1f} s after it was asked for: not shown now, kept for the next break", _adUnitId,
            waited);
        return;
    }
    ShowAd();
    engine::log().info("Ad shown");
}

void InterstitialAdExample::ShowAd() {
    engine::log().info("Showing Ad: {}", _adUnitId);
    // Cleared before the outcome is known and not restored on failure, so the ask after a failed
    // show loads again.
    loaded = false; // a show uses the load up
    engine::NetworkBShowListener listener;
    // The listeners use only their arguments, so they may run after this component is gone.
    listener.onShowFailure = [](const std::string& placement, engine::NetworkBShowError e,
                                const std::string& message) {
        engine::log().warn("Error showing Ad Unit {}: {} - {}", placement, engine::errorName(e), message);
    };
    listener.onShowComplete = [](const std::string& placement, engine::NetworkBCompletion state) {
        engine::log().info("Ad {} ended {}", placement, engine::completionName(state));
    };
    engine::AdNetworks::b().show(_adUnitId, std::move(listener));
}

} // namespace game
