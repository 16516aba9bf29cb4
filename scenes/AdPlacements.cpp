/*
 * Creates the NetworkB object and attaches both ad components to it, leaving their fields at the
 * component defaults.
 */
#include "scenes/AdPlacements.h"

#include "game/ads/InterstitialAdExample.h"
#include "game/ads/RewardedAdsButton.h"

namespace scenes {

engine::GameObject* buildNetworkB(engine::World& world) {
    engine::GameObject* b = world.createObject("NetworkB");
    b->addComponent<game::InterstitialAdExample>();
    b->addComponent<game::RewardedAdsButton>();
    return b;
}

} // namespace scenes
