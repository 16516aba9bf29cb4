#pragma once
// The game's advertising manager: starts both networks, keeps network A's interstitial, banners and
// rewarded ad loaded, and gives every screen its one-call ad operations.
#include "engine/ads/AdTypes.h"
#include "engine/ads/NetworkAAd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdSizes.h"
#include "game/state/Notification.h"

#include <memory>
#include <string>

namespace game {

/// The single ad manager. The first one to start stays for the whole process (its object survives
/// scene loads); later copies destroy their own object. Screens reach it through `instance`.
class AdCalls : public engine::Component {
    ENGINE_COMPONENT(AdCalls, engine::Component)
public:
    // ---- set in the scene ----
    std::string TessenIdAndroid;
    std::string Korva_Interstitial_Android;
    std::string Korva_Banner_Android1;
    std::string Korva_Banner_Android2;
    std::string Korva_Rewarded_Android;
    std::string Tessen_Interstitial_Android;
    AdSizes _bannerType = AdSizes::Banner;
    engine::BannerPosition _bannerPosition1 = engine::BannerPosition::Bottom;
    engine::BannerPosition _bannerPosition2 = engine::BannerPosition::Top;
    bool TestAds = false;
    bool TwoBanners = false;
    bool CheckCrossPromo = false;
    engine::Ref<engine::GameObject> CrossAdsParent;

    // ---- run time ----
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::BannerView> bannerView1;
    std::shared_ptr<engine::BannerView> bannerView2;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    bool tessenad = false;
    std::string reward;
    /// The object a NativeAd registered as its holder (nothing is ever loaded into it).
    engine::Ref<engine::GameObject> nativeAdHolder;

    /// The live manager, or null.
    static engine::Ref<AdCalls> instance;
    /// False at the start of every RewardVideo; true once it started an ad.
    static bool isadactivated;
    /// Raised with the reward string after every grant of a watched ad (or a reward granted without
    /// one); the mode panel unlocks its modes from it.
    static Notification<std::string> OnRewardCompleted;

    /// The device gate: false when the system text begins with "Android OS 8.1.0" and the device has
    /// less than 2048 MB; true otherwise. Reads the device services.
    static bool IsValidSDK();
    /// Below 1024 MB of system memory.
    static bool isSmallDevice();

    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestBanner1();
    void RequestBanner2();
    void RemoveBanner();
    void CallKorva();
    void Korva_Tessen();
    void Tessen_Korva();
    void TessenInterstitial();
    void TessenInterstitial1();
    void RewardVideo(std::string rewardString);
    /// True when RewardVideo called now would play a filled rewarded ad (network A's is loaded) or
    /// grant at once without one (a device without ads, the cross-promotion switch on). False with
    /// no live manager, while it waits for the privacy policy, or with no ad loaded: a screen then
    /// offers no ad rather than a button that shows nothing.
    static bool rewardedAdReady();
    void RewardUser();
    void CloseCrossPromoWindow();
    void OpenCrossPromoLink(std::string link);

    /// NativeAd: registers the holder object of a native ad.
    void registerNativeAdHolder(engine::GameObject* holder);
    /// NativeAd: the native request performs the device check only and loads nothing.
    void requestNativeAd();

    /// The interstitial between template screens (`showAd` of VT_SaveData): with no live manager
    /// nothing happens; then "Ad requested" is logged; then, on a valid device with the
    /// cross-promotion switch off, the same decision as Korva_Tessen.
    static void showAdBetweenScreens();

    /// Starts the networks unless the player has yet to accept the privacy policy ("PolicyAgreed" is
    /// not 1, as on a first run): then nothing is asked of any network until they have.
    void start() override;
    /// While the networks wait for consent: starts them in the first frame "PolicyAgreed" is 1.
    void update() override;

    /// True while the manager holds every ad request for the player's consent.
    bool waitingForConsent() const { return m_waitingForConsent; }

private:
    void startNetworks();
    bool heldForConsent(const char* operation) const;
    bool checkValidSDK();
    void onNetworkAReady();
    void showOrRequestA();
    void loadNetworkBInterstitial();
    void showAOrLoadB();
    std::string interstitialState() const;
    std::string bannerView1State() const;
    std::string bannerView2State() const;
    std::string rewardedAdState() const;
    void readOnly(std::string);
    void readOnlyFlag(bool);

    bool m_waitingForConsent = false;
};

} // namespace game
