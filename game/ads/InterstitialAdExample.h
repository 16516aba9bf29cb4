#pragma once
// Network B's interstitial placement: loads it and shows it as soon as it has loaded, unless that is
// too late for the moment that asked for it.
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

    // ---- added for this game ----
    /// Longest wait, in real seconds, from the ask to the load after which the ad still shows. A
    /// load that takes longer would pop the ad up over whatever the player has moved on to, so the
    /// show is dropped and the loaded ad waits for the next ask, which shows it at once.
    float maxShowDelay = 0.5f;

    /// The live component, or null.
    static engine::Ref<InterstitialAdExample> instance;

    /// Logs "Loading Ad: " and the placement and asks network B to load it; once loaded it is shown
    /// (within maxShowDelay of this call). A placement already loaded is shown at once; a load under
    /// way serves this ask too.
    void LoadAd();
    /// Logs "Showing Ad: " and the placement and asks network B to show it.
    void ShowAd();

    void awake() override;

private:
    void onLoaded();

    bool m_loading = false;    ///< a load asked of network B has not answered yet
    bool m_showWanted = false; ///< an ask is waiting for the load
    double m_askedAt = 0.0;    ///< real time (World::unscaledTime) of the last ask
};

} // namespace game
