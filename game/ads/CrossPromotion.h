#pragma once
// Opens the cross-promotion window.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace game {

/// Shows a promotion window from `AdsArray`: the pick runs over 0 to 1 exclusive, so always the first.
class CrossPromotion : public engine::Component {
    ENGINE_COMPONENT(CrossPromotion, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> AdsArray;

    void CallCrossPromoAd();
};

} // namespace game
