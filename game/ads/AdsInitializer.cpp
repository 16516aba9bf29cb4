/*
 * Picks the game identifier of the running platform and hands it with the test flag to network B
 * as soon as the component is created, logging whichever outcome the network reports.
 */
#include "game/ads/AdsInitializer.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/NetworkBService.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"

namespace game {

ENGINE_REFLECT(AdsInitializer) {
    r.field("_androidGameId", &AdsInitializer::_androidGameId);
    r.field("_iOSGameId", &AdsInitializer::_iOSGameId);
    r.field("_testMode", &AdsInitializer::_testMode);
    r.field("_gameId", &AdsInitializer::_gameId);
    r.op("InitializeAds", &AdsInitializer::InitializeAds);
}

void AdsInitializer::awake() {
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    const bool iOS = engine::DeviceServices::current().platform() == engine::RuntimePlatform::IPhonePlayer;
    // Overwrites whatever the scene stored in _gameId. Every platform other than iOS takes the
    // Android identifier.
    _gameId = iOS ? _iOSGameId : _androidGameId;
    // The two callbacks capture nothing, so they stay valid if this component is destroyed before
    // the network answers.
    engine::AdNetworks::b().initialize(_gameId, _testMode,
                                       {[] { engine::log().info("Ad network B initialization complete."); },
                                        [](engine::NetworkBInitError e, const std::string& message) {
                                            engine::log().warn("Ad network B initialization failed: {} - {}",
                                                               engine::errorName(e), message);
                                        }});
}

} // namespace game
