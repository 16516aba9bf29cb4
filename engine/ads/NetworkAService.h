#pragma once
// The client of ad network A: initialisation and the ad objects it makes.
#include "engine/ads/AdTypes.h"
#include "engine/ads/NetworkAAd.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Ad network A as the game sees it. Implementations: SimulatedAds (desktop) and FakeAdNetworks
/// (tests). The game reaches the process's one through AdNetworks::a(). Main thread only.
///
/// Every answer (initialisation complete, loaded, failed, closed, reward earned) is queued with
/// AdNetworks::post and runs from the frame's drain, never inside the call that caused it.
class NetworkAService {
public:
    NetworkAService();
    virtual ~NetworkAService();
    NetworkAService(const NetworkAService&) = delete;
    NetworkAService& operator=(const NetworkAService&) = delete;

    /// Starts the network; `onInitComplete` runs (later, on the main thread) once it is ready. A
    /// network that cannot start never calls it.
    virtual void initialize(std::function<void()> onInitComplete) = 0;
    /// The network's published test unit of each format.
    virtual const NetworkATestUnits& testUnits() const = 0;

    /// A new, unloaded interstitial for `unitId`.
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    /// A new, unloaded rewarded ad for `unitId`.
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId);
    /// A new, unloaded banner for `unitId` at `position`; it appears once loaded.
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position);

protected:
    friend class NetworkAAd;
    /// Called when an object was made (for recording); may throw to simulate a failing network library.
    virtual void adCreated(NetworkAAd& ad) { (void)ad; }
    /// `ad` was asked to load (its state is already Loading). Answer with postLoaded/postLoadFailed.
    virtual void loadAd(NetworkAAd& ad, const AdRequest& request) = 0;
    /// `ad` was asked to show (it was loaded; its state is already Showing). End with postClosed.
    virtual void showAd(NetworkAAd& ad) = 0;
    /// `ad` was destroyed (its state is already Destroyed).
    virtual void adDestroyed(NetworkAAd& ad) { (void)ad; }

    /// Queue the answers. Each sets the object's state when it is delivered, then runs its event;
    /// nothing is delivered to an object destroyed meanwhile.
    void postLoaded(NetworkAAd& ad);
    void postLoadFailed(NetworkAAd& ad, AdError error);
    void postEarned(NetworkAAd& ad, AdReward reward = {});
    void postClosed(NetworkAAd& ad);
    /// Queues `fn` as this network's callback (dropped if the network is destroyed first).
    void post(std::function<void()> fn);

private:
    std::shared_ptr<NetworkAAd> make(AdFormat format, const std::string& unitId, BannerSize size,
                                     BannerPosition position);
    std::shared_ptr<NetworkAService*> m_self;
};

} // namespace engine
