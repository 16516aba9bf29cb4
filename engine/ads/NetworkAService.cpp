/*
 * Makes network A ad objects and delivers their answers. Each object gets a weak link to m_self, a
 * shared cell holding this service's address, which the destructor clears. The post functions
 * queue a function that looks the ad up again when it runs, updates its state where the answer
 * changes it, and then calls the holder's event.
 */
#include "engine/ads/NetworkAService.h"

#include "engine/ads/AdNetworks.h"

#include <atomic>

namespace engine {
namespace {

// One counter for all services, so serials do not repeat between them; the first ad gets 1.
std::atomic<uint64_t> g_nextSerial{1};

} // namespace

NetworkAService::NetworkAService() : m_self(std::make_shared<NetworkAService*>(this)) {}

NetworkAService::~NetworkAService() {
    // Objects still held by the game now ignore their calls, and nothing of ours is delivered.
    *m_self = nullptr;
    AdNetworks::discard(this);
}

std::shared_ptr<InterstitialAd> NetworkAService::createInterstitial(const std::string& unitId) {
    return make(AdFormat::Interstitial, unitId, BannerSize::Standard, BannerPosition::Bottom);
}

std::shared_ptr<RewardedAd> NetworkAService::createRewarded(const std::string& unitId) {
    return make(AdFormat::Rewarded, unitId, BannerSize::Standard, BannerPosition::Bottom);
}

std::shared_ptr<BannerView> NetworkAService::createBanner(const std::string& unitId, BannerSize size,
                                                          BannerPosition position) {
    return make(AdFormat::Banner, unitId, size, position);
}

std::shared_ptr<NetworkAAd> NetworkAService::make(AdFormat format, const std::string& unitId, BannerSize size,
                                                  BannerPosition position) {
    // The constructor is private, so std::make_shared cannot reach it. The shared pointer must
    // exist before adCreated(), or weak_from_this() would be empty there; if adCreated() throws,
    // the ad is freed.
    std::shared_ptr<NetworkAAd> ad(new NetworkAAd(m_self, format, unitId, size, position, g_nextSerial++));
    adCreated(*ad);
    return ad;
}

void NetworkAService::post(std::function<void()> fn) {
    AdNetworks::post(this, std::move(fn));
}

void NetworkAService::postLoaded(NetworkAAd& ad) {
    post([weak = ad.weak_from_this()] {
        // The lock keeps the ad alive through its event, even if the handler drops the last other
        // reference.
        const auto a = weak.lock();
        if (!a || a->isDestroyed()) {
            return;
        }
        // The state comes first, so a handler may call show() at once.
        a->m_state = NetworkAAd::State::Loaded;
        if (a->onAdLoaded) {
            a->onAdLoaded();
        }
    });
}

void NetworkAService::postLoadFailed(NetworkAAd& ad, AdError error) {
    post([weak = ad.weak_from_this(), error = std::move(error)] {
        const auto a = weak.lock();
        if (!a || a->isDestroyed()) {
            return;
        }
        // Set before the event, so a retry from the handler ends in Loading, not Failed.
        a->m_state = NetworkAAd::State::Failed;
        if (a->onAdFailedToLoad) {
            a->onAdFailedToLoad(error);
        }
    });
}

void NetworkAService::postEarned(NetworkAAd& ad, AdReward reward) {
    post([weak = ad.weak_from_this(), reward = std::move(reward)] {
        const auto a = weak.lock();
        if (!a || a->isDestroyed()) {
            return;
        }
        // No state change here: the ad stays Showing until postClosed() is delivered.
        if (a->onUserEarnedReward) {
            a->onUserEarnedReward(reward);
        }
    });
}

void NetworkAService::postClosed(NetworkAAd& ad) {
    post([weak = ad.weak_from_this()] {
        const auto a = weak.lock();
        if (!a || a->isDestroyed()) {
            return;
        }
        a->m_state = NetworkAAd::State::Closed;
        if (a->onAdClosed) {
            a->onAdClosed();
        }
    });
}

} // namespace engine
