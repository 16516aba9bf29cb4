/*
 * Activates the first window of AdsArray on request, or logs a warning when there is none.
 */
#include "game/ads/CrossPromotion.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(CrossPromotion) {
    r.field("AdsArray", &CrossPromotion::AdsArray);
    r.op("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd);
}

void CrossPromotion::CallCrossPromoAd() {
    const int pick = world().random().rangeExclusive(0, 1);
    // The empty test must come first, as it guards the index. It covers index 0 only, so a wider
    // pick would need a size check.
    if (AdsArray.empty() || !AdsArray[static_cast<size_t>(pick)]) {
        engine::log().warn("CrossPromotion on '{}': no promotion window to show", gameObject().path());
        return;
    }
    AdsArray[static_cast<size_t>(pick)]->setActive(true);
}

} // namespace game
