/*
 * Runs the game's advertising from one live manager object that survives scene loads. start()
 * makes itself the instance, then starts the networks at once or leaves that to update() until the
 * privacy policy is accepted. Network A's ready callback requests the rewarded ad, the
 * interstitial and the banners, and closing an interstitial or rewarded ad requests the next one.
 * The screens' calls show what is loaded or request it for a later call, choosing the network by
 * device memory. Rewards pass through RewardUser to RewardDispatch and then to the
 * OnRewardCompleted listeners.
 */
#include "game/ads/AdCalls.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/NetworkAService.h"
#include "engine/ads/NetworkBService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/InterstitialAdExample.h"
#include "game/ads/RewardDispatch.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/state/Keys.h"

#include <exception>

namespace game {

// Set by start() and cleared on a process reset. The static entry points work through it and must
// allow for null, since a scene may run with no manager.
engine::Ref<AdCalls> AdCalls::instance;
// Tells whether the latest RewardVideo call went as far as showing an ad. Each call first sets it
// to false, and it becomes true just before an ad is shown.
bool AdCalls::isadactivated = false;
// Raised by RewardUser with the reward's name, and only when RewardDispatch::grant returned true.
Notification<std::string> AdCalls::OnRewardCompleted;

namespace {

// Both limits are in megabytes and do different jobs: this one counts only together with the
// system version below, while kLargeMemoryMB alone decides whether network B is used.
constexpr int kValidMemoryMB = 2048;
constexpr int kLargeMemoryMB = 1024;
constexpr std::string_view kInvalidSystem = "Android OS 8.1.0";

// A relaunch starts with no manager and no listeners, as a new process would.
const bool kResetRegistered = [] {
    // The bool exists so that this registration runs during static initialisation, before any
    // manager can start.
    engine::ProcessState::onReset([] {
        AdCalls::instance = nullptr;
        AdCalls::isadactivated = false;
        AdCalls::OnRewardCompleted.clear();
    });
    return true;
}();

// The manager's own rule: its operations catch whatever the networks raise, log it and return, so
// the screen that called goes on.
template <class Fn> void guarded(const char* operation, Fn&& fn) {
    // Whatever fn did before it threw stays done, and the rest of fn is skipped. Callbacks run by
    // a network need their own guarded call, because the one that was active when they were set up
    // has returned by then.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::log().error("AdCalls.{}: {}", operation, e.what());
    } catch (...) {
        engine::log().error("AdCalls.{}: unknown error", operation);
    }
}

// A null pointer means the ad was never requested or has been removed, and it reads as "none".
std::string stateOf(const std::shared_ptr<engine::NetworkAAd>& ad) {
    return ad ? engine::NetworkAAd::stateName(ad->state()) : "none";
}

} // namespace

ENGINE_REFLECT(AdCalls) {
    r.field("TessenIdAndroid", &AdCalls::TessenIdAndroid);
    r.field("Korva_Interstitial_Android", &AdCalls::Korva_Interstitial_Android);
    r.field("Korva_Banner_Android1", &AdCalls::Korva_Banner_Android1);
    r.field("Korva_Banner_Android2", &AdCalls::Korva_Banner_Android2);
    r.field("Korva_Rewarded_Android", &AdCalls::Korva_Rewarded_Android);
    r.field("Tessen_Interstitial_Android", &AdCalls::Tessen_Interstitial_Android);
    r.field("_bannerType", &AdCalls::_bannerType);
    r.field("_bannerPosition1", &AdCalls::_bannerPosition1);
    r.field("_bannerPosition2", &AdCalls::_bannerPosition2);
    r.field("TestAds", &AdCalls::TestAds);
    r.field("TwoBanners", &AdCalls::TwoBanners);
    r.field("CheckCrossPromo", &AdCalls::CheckCrossPromo);
    r.field("CrossAdsParent", &AdCalls::CrossAdsParent);
    // The network objects show as their state ("loaded", "none"); they cannot be set from outside.
    r.property("interstitial", &AdCalls::interstitialState, &AdCalls::readOnly);
    r.property("bannerView1", &AdCalls::bannerView1State, &AdCalls::readOnly);
    r.property("bannerView2", &AdCalls::bannerView2State, &AdCalls::readOnly);
    r.property("rewardedAd", &AdCalls::rewardedAdState, &AdCalls::readOnly);
    r.field("tessenad", &AdCalls::tessenad);
    r.field("reward", &AdCalls::reward);
    r.field("nativeAdHolder", &AdCalls::nativeAdHolder);
    r.property("waitingForConsent", &AdCalls::waitingForConsent, &AdCalls::readOnlyFlag);
    r.staticField("instance", &AdCalls::instance);
    r.staticField("isadactivated", &AdCalls::isadactivated);
    // The name IsValidSDK is bound to checkValidSDK, which logs the answer. The code in this file
    // calls the silent static IsValidSDK.
    r.op("IsValidSDK", &AdCalls::checkValidSDK);
    r.op("RequestInterstitial", &AdCalls::RequestInterstitial);
    r.op("CreateAndLoadRewardedAd", &AdCalls::CreateAndLoadRewardedAd);
    r.op("RequestBanner1", &AdCalls::RequestBanner1);
    r.op("RequestBanner2", &AdCalls::RequestBanner2);
    r.op("RemoveBanner", &AdCalls::RemoveBanner);
    r.op("CallKorva", &AdCalls::CallKorva);
    r.op("Korva_Tessen", &AdCalls::Korva_Tessen);
    r.op("Tessen_Korva", &AdCalls::Tessen_Korva);
    r.op("TessenInterstitial", &AdCalls::TessenInterstitial);
    r.op("TessenInterstitial1", &AdCalls::TessenInterstitial1);
    r.op("RewardVideo", &AdCalls::RewardVideo);
    r.op("RewardUser", &AdCalls::RewardUser);
    r.op("CloseCrossPromoWindow", &AdCalls::CloseCrossPromoWindow);
    r.op("OpenCrossPromoLink", &AdCalls::OpenCrossPromoLink);
    r.op("requestNativeAd", &AdCalls::requestNativeAd);
}

// ---- the device gate ----

bool AdCalls::IsValidSDK() {
    const engine::DeviceServices& device = engine::DeviceServices::current();
    // Matching the start of the text ignores whatever follows the version. "Android OS 8.1.0" with
    // 1536 MB gets no ads, the same system with 3072 MB does, and any other version passes even
    // with 512 MB.
    const bool oldSystem = device.operatingSystem().starts_with(kInvalidSystem);
    return !(oldSystem && device.systemMemoryMB() < kValidMemoryMB);
}

bool AdCalls::isSmallDevice() {
    // The comparison is strict: 1023 MB is small, 1024 MB is not.
    return engine::DeviceServices::current().systemMemoryMB() < kLargeMemoryMB;
}

bool AdCalls::checkValidSDK() {
    const bool valid = IsValidSDK();
    engine::log().info("AdCalls.IsValidSDK: {}", valid);
    return valid;
}

// ---- start-up ----

void AdCalls::start() {
    tessenad = false;
    // Comparing with this lets the live manager run start() again without removing itself; only a
    // second copy takes this branch.
    if (instance && instance.get() != this) {
        engine::log().info("AdCalls: a manager is already live; this copy on '{}' removes itself",
                           gameObject().path());
        world().destroy(&gameObject());
        // Returning here keeps the copy from taking over instance or starting the networks a
        // second time.
        return;
    }
    instance = this;
    world().keepOnLoad(&gameObject());
    guarded("start", [&] {
        // The test units replace the ids set in the scene before any ad is requested, so each
        // later request uses them. Both banners share one test unit. Network B has no ids replaced
        // here; it is given the TestAds flag when it is initialised.
        if (TestAds) {
            const engine::NetworkATestUnits& units = engine::AdNetworks::a().testUnits();
            Korva_Interstitial_Android = units.interstitial;
            Korva_Banner_Android1 = units.banner;
            Korva_Banner_Android2 = units.banner;
            Korva_Rewarded_Android = units.rewarded;
        }
    });
    // A missing record reads as 0, so a first launch counts as not agreed; only the value 1 starts
    // the networks.
    if (engine::Preferences::getInt(keys::PolicyAgreed, 0) != 1) {
        // Starting a network or asking it for an ad tells it the player agreed to its terms; until the
        // player has, nothing is sent (the consent record itself goes with the acceptance).
        m_waitingForConsent = true;
        engine::log().info("AdCalls: no ad network is started before the player accepts the privacy policy");
        return;
    }
    startNetworks();
}

// Reads the stored consent on each update while waiting, so the networks start without the policy
// screen having to call the manager.
void AdCalls::update() {
    if (!m_waitingForConsent || engine::Preferences::getInt(keys::PolicyAgreed, 0) != 1) {
        return;
    }
    // Cleared before startNetworks, both so that the start happens once and because the Request
    // methods refuse to work while the flag is set.
    m_waitingForConsent = false;
    engine::log().info("AdCalls: the player accepted the privacy policy; starting the ad networks");
    startNetworks();
}

// The Request methods ask this after IsValidSDK, so a device that gets no advertising does not log
// a consent message.
bool AdCalls::heldForConsent(const char* operation) const {
    if (m_waitingForConsent) {
        engine::log().info("AdCalls.{}: held until the player accepts the privacy policy", operation);
    }
    return m_waitingForConsent;
}

void AdCalls::startNetworks() {
    guarded("start", [&] {
        if (!IsValidSDK()) {
            engine::log().info("AdCalls: this device gets no advertising");
            return;
        }
        // Small devices never initialise network B, and the methods below choose network A for
        // them with the same test.
        if (!isSmallDevice()) {
            engine::AdNetworks::b().initialize(TessenIdAndroid, TestAds,
                                               {[] { engine::log().info("AdCalls: network B initialised"); },
                                                [](engine::NetworkBInitError e, const std::string& message) {
                                                    engine::log().warn(
                                                        "AdCalls: network B did not initialise: {} - {}",
                                                        engine::errorName(e), message);
                                                }});
        }
        // Ads are requested only from this callback, once network A reports ready. The captured
        // Ref is tested before use because the manager may be gone by then.
        engine::AdNetworks::a().initialize([self = engine::Ref<AdCalls>(this)] {
            if (self) {
                self->onNetworkAReady();
            }
        });
    });
}

void AdCalls::onNetworkAReady() {
    guarded("start", [&] {
        CreateAndLoadRewardedAd();
        RequestInterstitial();
        RequestBanner1();
        if (TwoBanners) {
            // The second banner is requested through invoke with a delay of 3.0 rather than
            // together with the first. RequestBanner2 repeats the device and consent checks when
            // it runs.
            invoke("RequestBanner2", 3.0f, &AdCalls::RequestBanner2);
        }
    });
}

// ---- network A objects ----

void AdCalls::RequestInterstitial() {
    if (!IsValidSDK() || heldForConsent("RequestInterstitial")) {
        return;
    }
    // The old ad is destroyed before its pointer is overwritten, so at most one interstitial is
    // held at a time.
    if (interstitial) {
        interstitial->destroy();
    }
    interstitial = engine::AdNetworks::a().createInterstitial(Korva_Interstitial_Android);
    // A failed load is only logged, with no retry from here. The next call that wants an
    // interstitial finds it not loaded and requests a new one.
    interstitial->onAdFailedToLoad = [](const engine::AdError& e) {
        engine::log().info("AdCalls: interstitial failed to load: {} ({})", e.message, e.code);
    };
    // A fresh one is always loading after each close.
    interstitial->onAdClosed = [self = engine::Ref<AdCalls>(this)] {
        if (self) {
            guarded("RequestInterstitial", [&] { self->RequestInterstitial(); });
        }
    };
    // Loading comes last, after the handlers are set, so that no result can arrive before there is
    // something to receive it.
    interstitial->load(engine::AdRequest{});
}

void AdCalls::CreateAndLoadRewardedAd() {
    if (!IsValidSDK() || heldForConsent("CreateAndLoadRewardedAd")) {
        return;
    }
    if (rewardedAd) {
        rewardedAd->destroy();
    }
    rewardedAd = engine::AdNetworks::a().createRewarded(Korva_Rewarded_Android);
    const engine::Ref<AdCalls> self(this);
    // The reward comes from this event and not from closing, so an ad closed early grants nothing.
    // Closing only prepares the next ad.
    rewardedAd->onUserEarnedReward = [self](const engine::AdReward&) {
        if (self) {
            guarded("RewardUser", [&] { self->RewardUser(); });
        }
    };
    rewardedAd->onAdClosed = [self] {
        if (self) {
            guarded("CreateAndLoadRewardedAd", [&] { self->CreateAndLoadRewardedAd(); });
        }
    };
    rewardedAd->onAdFailedToLoad = [](const engine::AdError& e) {
        engine::log().info("AdCalls: rewarded ad failed to load: {} ({})", e.message, e.code);
    };
    rewardedAd->load(engine::AdRequest{});
}

void AdCalls::RequestBanner1() {
    if (!IsValidSDK() || heldForConsent("RequestBanner1")) {
        return;
    }
    if (bannerView1) {
        bannerView1->destroy();
    }
    // SmartBanner gives a full-width banner; every other _bannerType value gives the standard
    // size.
    const auto size =
        _bannerType == AdSizes::SmartBanner ? engine::BannerSize::FullWidth : engine::BannerSize::Standard;
    bannerView1 = engine::AdNetworks::a().createBanner(Korva_Banner_Android1, size, _bannerPosition1);
    bannerView1->load(engine::AdRequest{});
}

void AdCalls::RequestBanner2() {
    if (!IsValidSDK() || heldForConsent("RequestBanner2")) {
        return;
    }
    if (bannerView2) {
        bannerView2->destroy();
    }
    const auto size =
        _bannerType == AdSizes::SmartBanner ? engine::BannerSize::FullWidth : engine::BannerSize::Standard;
    bannerView2 = engine::AdNetworks::a().createBanner(Korva_Banner_Android2, size, _bannerPosition2);
    bannerView2->load(engine::AdRequest{});
}

void AdCalls::RemoveBanner() {
    guarded("RemoveBanner", [&] {
        if (!IsValidSDK()) {
            return;
        }
        if (bannerView1) {
            bannerView1->destroy();
            // Resetting after destroy makes the state read "none" and keeps a later RequestBanner1
            // from destroying the same banner again.
            bannerView1.reset();
        }
        if (bannerView2) {
            bannerView2->destroy();
            bannerView2.reset();
        }
    });
}

// ---- interstitials ----

void AdCalls::showOrRequestA() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    // Nothing is shown on this path; the requested ad is there for a later call.
    RequestInterstitial();
}

void AdCalls::loadNetworkBInterstitial() {
    if (InterstitialAdExample* b = InterstitialAdExample::instance.get()) {
        b->LoadAd();
        return;
    }
    engine::log().info("AdCalls: no network B interstitial in this scene; none loaded");
}

// When network A has nothing ready, both networks are asked to load: A always, B only once it is
// initialised. Neither ad is shown by this call.
void AdCalls::showAOrLoadB() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    RequestInterstitial();
    if (engine::AdNetworks::b().isInitialized()) {
        loadNetworkBInterstitial();
    }
}

// Uses network A on every device size. CheckCrossPromo switches this method and the other
// interstitial calls off.
void AdCalls::CallKorva() {
    guarded("CallKorva", [&] {
        if (!IsValidSDK() || CheckCrossPromo) {
            return;
        }
        showOrRequestA();
    });
}

void AdCalls::Korva_Tessen() {
    guarded("Korva_Tessen", [&] {
        engine::log().info("Ad requested");
        if (!IsValidSDK() || CheckCrossPromo) {
            return;
        }
        if (isSmallDevice()) {
            showOrRequestA();
        } else {
            showAOrLoadB();
        }
    });
}

// Prefers network B: on a larger device with B initialised it only asks B to load and leaves
// network A's interstitial alone. Otherwise it falls back to network A.
void AdCalls::Tessen_Korva() {
    guarded("Tessen_Korva", [&] {
        if (!IsValidSDK() || CheckCrossPromo) {
            return;
        }
        if (!isSmallDevice() && engine::AdNetworks::b().isInitialized()) {
            loadNetworkBInterstitial();
            return;
        }
        showOrRequestA();
    });
}

void AdCalls::TessenInterstitial() {
    guarded("TessenInterstitial", [&] {
        if (!IsValidSDK() || CheckCrossPromo) {
            return;
        }
        if (isSmallDevice()) {
            showOrRequestA();
            return;
        }
        // Only loads the network B ad and logs the result. If B is not initialised, a larger
        // device gets nothing from this call, with no fallback to network A.
        if (engine::AdNetworks::b().isInitialized()) {
            engine::AdNetworks::b().load(
                Tessen_Interstitial_Android,
                {[](const std::string& p) { engine::log().info("AdCalls: network B '{}' loaded", p); },
                 [](const std::string& p, engine::NetworkBLoadError e, const std::string& message) {
                     engine::log().info("AdCalls: network B '{}' did not load: {} - {}", p,
                                        engine::errorName(e), message);
                 }});
        }
    });
}

void AdCalls::TessenInterstitial1() {
    guarded("TessenInterstitial1", [&] {
        if (!IsValidSDK() || CheckCrossPromo) {
            return;
        }
        if (!isSmallDevice()) {
            if (engine::AdNetworks::b().isInitialized()) {
                engine::AdNetworks::b().load(
                    Tessen_Interstitial_Android,
                    {[](const std::string& p) { engine::log().info("AdCalls: network B '{}' loaded", p); },
                     [](const std::string& p, engine::NetworkBLoadError e, const std::string& message) {
                         engine::log().info("AdCalls: network B '{}' did not load: {} - {}", p,
                                            engine::errorName(e), message);
                     }});
            }
            // Larger devices stop here whether or not B was initialised; the network A part below
            // is for small devices, where tessenad records that the ad was shown by this method.
            return;
        }
        if (interstitial && interstitial->isLoaded()) {
            tessenad = true;
            interstitial->show();
            return;
        }
        RequestInterstitial();
    });
}

// The static counterpart of Korva_Tessen, for callers that hold no manager. It does nothing when
// no manager is live.
void AdCalls::showAdBetweenScreens() {
    AdCalls* self = instance.get();
    if (self == nullptr) {
        return;
    }
    guarded("showAd", [&] {
        engine::log().info("Ad requested");
        if (!IsValidSDK() || self->CheckCrossPromo) {
            return;
        }
        if (isSmallDevice()) {
            self->showOrRequestA();
        } else {
            self->showAOrLoadB();
        }
    });
}

// ---- rewarded ads ----

void AdCalls::RewardVideo(std::string rewardString) {
    guarded("RewardVideo", [&] {
        isadactivated = false;
        // Stored before any branch, because RewardUser reads it both in the immediate case below
        // and later from the ad's own event.
        reward = std::move(rewardString);
        if (!IsValidSDK() || CheckCrossPromo) {
            // Where ads are switched off by the device check or by CheckCrossPromo, the reward is
            // granted at once without an ad.
            RewardUser();
            return;
        }
        if (rewardedAd && rewardedAd->isLoaded()) {
            // Set before show(), so anything that show() triggers already sees the flag as true.
            isadactivated = true;
            rewardedAd->show();
            return;
        }
        if (isSmallDevice()) {
            // A small device has no second network to try, so this call grants nothing and only
            // loads an ad for the next attempt.
            CreateAndLoadRewardedAd();
            return;
        }
        if (!engine::AdNetworks::b().isInitialized()) {
            return;
        }
        RewardedAdsButton* button = RewardedAdsButton::instance.get();
        if (button == nullptr) {
            // Nothing could start, so the caller must hear "no ad" rather than wait for a reward.
            engine::log().info("AdCalls.RewardVideo: no network B rewarded button in this scene; no ad");
            return;
        }
        isadactivated = true;
        button->LoadAd();
        button->ShowAd();
    });
}

// Follows the first branches of RewardVideo: it is true where the reward would be granted without
// an ad, or when network A's ad is loaded. Network B is not consulted, so false does not rule out
// an ad from there.
bool AdCalls::rewardedAdReady() {
    const AdCalls* ads = instance.get();
    if (ads == nullptr || ads->m_waitingForConsent) {
        return false;
    }
    if (!IsValidSDK() || ads->CheckCrossPromo) {
        return true;
    }
    return ads->rewardedAd && ads->rewardedAd->isLoaded();
}

void AdCalls::RewardUser() {
    engine::log().info("AdCalls.RewardUser: '{}'", engine::printableForLog(reward));
    const std::string granted = reward; // a listener may start another RewardVideo
    // Listeners hear only about rewards that were really granted; a name that grant turns down
    // ends here.
    if (RewardDispatch::grant(granted)) {
        OnRewardCompleted.raise(granted);
    }
}

// ---- cross-promotion window ----

void AdCalls::CloseCrossPromoWindow() {
    if (CrossAdsParent) {
        CrossAdsParent->setActive(false);
    }
}

void AdCalls::OpenCrossPromoLink(std::string link) {
    engine::log().info("AdCalls: cross-promotion link '{}'", engine::printableForLog(link));
    // The device opens only http, https and the store's own scheme; anything else is refused there.
    engine::DeviceServices::current().openUrl(link);
    // The window closes whether or not the device agreed to open the link.
    CloseCrossPromoWindow();
}

// ---- native ads ----

void AdCalls::registerNativeAdHolder(engine::GameObject* holder) {
    nativeAdHolder = holder;
}

void AdCalls::requestNativeAd() {
    if (!IsValidSDK()) {
        return;
    }
    // No request goes to either network; the registered holder is only remembered.
    engine::log().info("AdCalls: native ads are not served; the holder keeps its scene look");
}

// ---- the dump's view of the network objects ----

std::string AdCalls::interstitialState() const {
    return stateOf(interstitial);
}
std::string AdCalls::bannerView1State() const {
    return stateOf(bannerView1);
}
std::string AdCalls::bannerView2State() const {
    return stateOf(bannerView2);
}
std::string AdCalls::rewardedAdState() const {
    return stateOf(rewardedAd);
}

void AdCalls::readOnlyFlag(bool) {
    engine::log().warn("AdCalls.waitingForConsent follows the stored consent and cannot be set");
}

// The reflected properties are registered with a setter, and this one ignores the value and logs a
// warning, so an attempt to set a network object leaves it unchanged.
void AdCalls::readOnly(std::string) {
    engine::log().warn("AdCalls: the network objects are made by the manager and cannot be set");
}

} // namespace game
