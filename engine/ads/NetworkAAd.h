#pragma once
// One network A advertisement object: an interstitial, a rewarded ad or a banner, for one unit.
#include "engine/ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class NetworkAService;

/// An ad object of network A, made by NetworkAService::createInterstitial / createRewarded /
/// createBanner and shared by whoever holds it. It is loaded once and shown once: after a show (or
/// once destroyed) the game makes a new one. Main thread only.
///
/// Events are set by the holder and always run on the main thread, from the frame's callback drain,
/// never inside the call that caused them (AdNetworks::deliver). An object destroyed before its
/// event is delivered gets no event. An object whose network is gone ignores every call (logged).
class NetworkAAd : public std::enable_shared_from_this<NetworkAAd> {
public:
    /// Where the object is in its single life.
    enum class State {
        Idle,      ///< made, never loaded
        Loading,   ///< a load was sent and has not been answered
        Loaded,    ///< ready to show (banners: on screen)
        Failed,    ///< the last load failed
        Showing,   ///< a full-screen ad on screen
        Closed,    ///< shown and closed by the viewer; spent
        Destroyed, ///< destroy() was called; spent
    };

    /// Objects are shared, never copied.
    NetworkAAd(const NetworkAAd&) = delete;
    NetworkAAd& operator=(const NetworkAAd&) = delete;

    /// Interstitial, rewarded or banner; fixed when made.
    AdFormat format() const { return m_format; }
    /// The unit the object serves; fixed when made.
    const std::string& unitId() const { return m_unitId; }
    /// Banners only: size and position given when it was made.
    BannerSize bannerSize() const { return m_size; }
    /// See bannerSize().
    BannerPosition bannerPosition() const { return m_position; }
    /// Unique per process, for telling objects apart in logs and the overlay.
    uint64_t serial() const { return m_serial; }
    /// Where it is in its life.
    State state() const { return m_state; }
    /// True while loaded and not yet shown.
    bool isLoaded() const { return m_state == State::Loaded; }
    /// True once destroy() was called.
    bool isDestroyed() const { return m_state == State::Destroyed; }

    /// Sends a load. Answered later by onAdLoaded or onAdFailedToLoad. Ignored (logged) on a
    /// destroyed or showing object. A banner that loads is shown by the network at once.
    void load(const AdRequest& request = {});
    /// Shows a loaded interstitial or rewarded ad; ignored (logged) when it is not loaded or is a
    /// banner. onAdClosed follows when the viewer closes it, after onUserEarnedReward for a rewarded
    /// ad watched to its end.
    void show();
    /// Ends the object: a banner leaves the screen; pending events are dropped. Idempotent.
    void destroy();

    std::function<void()> onAdLoaded;                        ///< the load succeeded (state Loaded)
    std::function<void(const AdError&)> onAdFailedToLoad;    ///< the load failed (state Failed)
    std::function<void()> onAdClosed;                        ///< the viewer closed it (state Closed)
    std::function<void(const AdReward&)> onUserEarnedReward; ///< rewarded ads watched to their end

    /// Readable state name ("loaded"), for logs and the scene dump.
    static const char* stateName(State state);

private:
    friend class NetworkAService;
    NetworkAAd(std::weak_ptr<NetworkAService*> service, AdFormat format, std::string unitId, BannerSize size,
               BannerPosition position, uint64_t serial);
    NetworkAService* service() const;

    std::weak_ptr<NetworkAService*> m_service;
    AdFormat m_format;
    std::string m_unitId;
    BannerSize m_size;
    BannerPosition m_position;
    uint64_t m_serial;
    State m_state = State::Idle;
};

/// The game's names for the three uses of a network A object.
using InterstitialAd = NetworkAAd;
using RewardedAd = NetworkAAd;
using BannerView = NetworkAAd;

} // namespace engine
