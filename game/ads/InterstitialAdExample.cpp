#include "game/ads/InterstitialAdExample.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/NetworkBService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"

namespace game {

engine::Ref<InterstitialAdExample> InterstitialAdExample::instance;

namespace {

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
    r.staticField("instance", &InterstitialAdExample::instance);
    r.op("LoadAd", &InterstitialAdExample::LoadAd);
    r.op("ShowAd", &InterstitialAdExample::ShowAd);
}

void InterstitialAdExample::awake() {
    instance = this;
    const bool iOS = engine::DeviceServices::current().platform() == engine::RuntimePlatform::IPhonePlayer;
    _adUnitId = iOS ? _iOsAdUnitId : _androidAdUnitId;
}

void InterstitialAdExample::LoadAd() {
    engine::log().info("Loading Ad: {}", _adUnitId);
    const engine::Ref<InterstitialAdExample> self(this);
    engine::AdNetworks::b().load(
        _adUnitId, {[self](const std::string& placement) {
                        if (!self || placement != self->_adUnitId) {
                            return;
                        }
                        self->loaded = true;
                        self->ShowAd();
                        engine::log().info("Ad shown");
                    },
                    [](const std::string& placement, engine::NetworkBLoadError e, const std::string& message) {
                        engine::log().warn("Error loading Ad Unit: {} - {} - {}", placement, engine::errorName(e), message);
                    }});
}

void InterstitialAdExample::ShowAd() {
    engine::log().info("Showing Ad: {}", _adUnitId);
    loaded = false; // a show uses the load up
    engine::NetworkBShowListener listener;
    listener.onShowFailure = [](const std::string& placement, engine::NetworkBShowError e, const std::string& message) {
        engine::log().warn("Error showing Ad Unit {}: {} - {}", placement, engine::errorName(e), message);
    };
    listener.onShowComplete = [](const std::string& placement, engine::NetworkBCompletion state) {
        engine::log().info("Ad {} ended {}", placement, engine::completionName(state));
    };
    engine::AdNetworks::b().show(_adUnitId, std::move(listener));
}

} // namespace game
