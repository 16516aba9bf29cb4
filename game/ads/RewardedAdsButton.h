#pragma once
// Network B's rewarded placement: loads it, shows it, and pays the manager's reward when it was
// watched to completion.
#include "engine/core/Component.h"

#include <string>

namespace game {

/// The network B rewarded ad of a scene. Keeps itself in `instance` when created; always uses
/// `_androidAdUnitId`.
class RewardedAdsButton : public engine::Component {
    ENGINE_COMPONENT(RewardedAdsButton, engine::Component)
public:
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    /// Run time: the placement this button loads and shows.
    std::string _adUnitId;

    /// The live button, or null.
    static engine::Ref<RewardedAdsButton> instance;

    /// Asks network B to load the placement (failures are logged).
    void LoadAd();
    /// Asks network B to show the placement. When it was watched to completion the live manager's
    /// RewardUser runs and the placement is loaded again; skipped or failed shows pay nothing.
    void ShowAd();

    void awake() override;
};

} // namespace game
