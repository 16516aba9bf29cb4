/*
 * Takes the ad manager from its static reference, falls back to a world search for one not
 * published there, and registers the holder before requesting the ad.
 */
#include "game/ads/NativeAd.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdCalls.h"

namespace game {

ENGINE_REFLECT(NativeAd) {}

void NativeAd::start() {
    AdCalls* manager = AdCalls::instance.get();
    if (manager == nullptr) {
        manager = world().findObjectOfType<AdCalls>(true);
    }
    if (manager == nullptr) {
        engine::log().info("NativeAd on '{}': no ad manager", gameObject().path());
        return;
    }
    manager->registerNativeAdHolder(&gameObject());
    manager->requestNativeAd();
}

} // namespace game
