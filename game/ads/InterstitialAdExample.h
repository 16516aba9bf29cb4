#pragma once
// Network B's interstitial placement: loads it and shows it as soon as it has loaded.
#include "engine/core/Component.h"

#include <string>

namespace game {

/// The network B interstitial of a scene. Picks the placement of the running platform when created
/// and keeps itself in `instance`.
class InterstitialAdExample : public engine::Component {
    ENGINE_COMPONENT(InterstitialAdExample, engine::Component)
public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    /// Run time: the placement of the running platform.
    std::string _adUnitId;
    /// Run time: set when network B reported the placement loaded.
    bool loaded = false;

    /// The live component, or null.
    static engine::Ref<InterstitialAdExample> instance;

    /// Logs "Loading Ad: " and the placement and asks network B to load it; once loaded it is shown.
    void LoadAd();
    /// Logs "Showing Ad: " and the placement and asks network B to show it.
    void ShowAd();

    void awake() override;
};

} // namespace game
