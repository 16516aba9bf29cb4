// The ad manager: the device gate, start-up on each device class, every interstitial operation on
// small and large devices, RewardVideo on every branch, banners across scene loads, error catching,
// the save data's interstitial and the cross-promotion window.
#include "game/ads/AdCalls.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdsTestFixture.h"
#include "game/ads/InterstitialAdExample.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/state/VT_SaveData.h"

#include <gtest/gtest.h>

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::FakeAdNetworks;
using game::AdCalls;
using testing_support::DeviceClass;

// Runs the ad manager against fake networks that record initialisations, loads and shows, and that
// can be told to answer, fail, hold or throw. A typical test builds a manager, calls one of its
// operations, steps the world so that answers arrive, and compares the recorded counts. The two
// operation tables build a new world, store and network for each row instead of using the fixture.
// The current networks, AdCalls::instance and isadactivated are static, so a test that swaps in a
// local fake has to switch back before that fake goes out of scope.
class AdCallsTest : public testing_support::AdsTestFixture {
protected:
    /// The network B components a scene carries next to the manager.
    void addNetworkBComponents() {
        tw.build([&] {
            tw.make("TessenInterstitial")->addComponent<game::InterstitialAdExample>();
            tw.make("TessenRewarded")->addComponent<game::RewardedAdsButton>();
        });
    }
    // Counts repeats of one unit, so a test can tell a single request from a duplicated one even
    // when other units of the same kind were loaded.
    int loads(AdKind k, const std::string& unit) const {
        int n = 0;
        for (const auto& u : fake.loads(k)) {
            n += u == unit ? 1 : 0;
        }
        return n;
    }
};

// A device is refused only when both halves hold: less than 2048 MB of memory, and a system name
// whose first 16 characters are exactly "Android OS 8.1.0". Small means less than 1024 MB and is
// judged separately, so the 512 MB row is refused and small at once.
TEST_F(AdCallsTest, DeviceGate) {
    struct Case {
        int memoryMB;
        const char* system;
        bool valid;
        bool small;
    };
    // The rows sit on both sides of each limit: 2047 and 2048 MB for the gate, 1023 and 1024 MB
    // for the small class.
    const Case cases[] = {
        {1536, "Android OS 8.1.0 / API-27", false, false},
        {2047, "Android OS 8.1.0", false, false},
        {512, "Android OS 8.1.0 / API-27", false, true},
        {2048, "Android OS 8.1.0 / API-27", true, false},
        {1536, "Android OS 8.1.1 / API-27", true, false},
        {1536, "Android OS 8.1", true, false},            // shorter than the 16 characters compared
        {1536, "android os 8.1.0 / API-27", true, false}, // compared exactly
        {1536, " Android OS 8.1.0 / API-27", true, false},
        {1536, "Android OS 8.1.0.1", false, false}, // begins with it
        {1023, "Android OS 9 / API-28", true, true},
        {1024, "Android OS 9 / API-28", true, false},
        {900, "Linux 6.1 Debian 12", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.memoryMB));
        tw.device().setSystemMemoryMB(c.memoryMB);
        tw.device().setOperatingSystem(c.system);
        // Both are static and need no manager. They are asked again after each change of device,
        // so an answer remembered from an earlier row would fail.
        EXPECT_EQ(AdCalls::IsValidSDK(), c.valid);
        EXPECT_EQ(AdCalls::isSmallDevice(), c.small);
    }
}

TEST_F(AdCallsTest, StartUpOnEachDeviceClass) {
    struct Case {
        DeviceClass device;
        int initA;
        int initB;
        int firstLoads; // rewarded, interstitial and banner requested once initialised
    };
    // An invalid device starts neither network, a small one starts only A, and a large one starts
    // both. The first loads listed here are all network A's, so small and large expect the same
    // number.
    for (const Case c : {Case{DeviceClass::Invalid, 0, 0, 0}, Case{DeviceClass::Small, 1, 0, 1},
                         Case{DeviceClass::Large, 1, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.device));
        // A new fake per row starts its counters at zero; the fixture's own fake would carry
        // counts over from the row before.
        FakeAdNetworks local;
        engine::AdNetworks::setCurrent(&local, &local);
        setDevice(c.device);
        // Cleared before the manager is made, since a manager that finds another one already
        // registered removes itself.
        AdCalls::instance = nullptr;
        AdCalls* m = makeManager({}, "Manager");
        EXPECT_EQ(AdCalls::instance.get(), m);
        EXPECT_EQ(local.initCalls(AdNetwork::A), c.initA);
        EXPECT_EQ(local.initCalls(AdNetwork::B), c.initB);
        EXPECT_EQ(local.loads(AdKind::ARewarded).size(), static_cast<size_t>(c.firstLoads));
        EXPECT_EQ(local.loads(AdKind::AInterstitial).size(), static_cast<size_t>(c.firstLoads));
        EXPECT_EQ(local.loads(AdKind::ABanner).size(), static_cast<size_t>(c.firstLoads));
        // The game id and the test mode are handed over when B is initialised, so they are checked
        // only in the row that starts it.
        if (c.initB) {
            EXPECT_EQ(local.lastGameId(), "tessen-game");
            EXPECT_FALSE(local.lastTestMode());
        }
        // The manager is destroyed and the world stepped while the local fake is still current;
        // only then is the fixture's fake put back, before the local one goes out of scope.
        tw->destroy(&m->gameObject());
        tw.step();
        engine::AdNetworks::setCurrent(&fake, &fake);
    }
}

TEST_F(AdCallsTest, BeforeThePlayerConsentsNoNetworkIsStartedOrAskedAnything) {
    engine::Preferences::deleteKey("PolicyAgreed"); // a first run: the consent panel is up
    addNetworkBComponents();
    AdCalls* m = makeManager([](AdCalls& a) { a.TwoBanners = true; });
    // Longer than the 3 seconds the second banner waits, so the empty lists below come from the
    // missing consent and not from a timer still running.
    tw.advance(5.0f);
    // What the screens might ask for meanwhile is held too.
    m->RequestBanner1();
    m->Korva_Tessen();
    m->Tessen_Korva();
    m->RewardVideo("CASH 1000");
    tw.step(2);
    EXPECT_TRUE(m->waitingForConsent());
    EXPECT_EQ(fake.initCalls(AdNetwork::A), 0);
    EXPECT_EQ(fake.initCalls(AdNetwork::B), 0);
    for (AdKind k : {AdKind::AInterstitial, AdKind::ARewarded, AdKind::ABanner, AdKind::BInterstitial,
                     AdKind::BRewarded}) {
        EXPECT_TRUE(fake.loads(k).empty()) << engine::adKindName(k);
    }
    // Consent data for network B must not be sent ahead of the player's answer either.
    EXPECT_EQ(fake.metaData("gdpr"), nullptr);
    EXPECT_FALSE(fake.showingFullScreen());
    EXPECT_EQ(engine::Preferences::getInt("coins"), 0) << "no ad, no reward";

    // The player accepts: from the next frame the networks start and the usual loads go out.
    engine::Preferences::setInt("PolicyAgreed", 1);
    tw.step(3);
    // Takes the game past the 3 second delay of banner 2, which starts counting only after
    // consent.
    tw.advance(3.1f);
    EXPECT_FALSE(m->waitingForConsent());
    EXPECT_EQ(fake.initCalls(AdNetwork::A), 1);
    EXPECT_EQ(fake.initCalls(AdNetwork::B), 1);
    // Exactly one load each: the calls made while waiting were dropped, not queued, or their
    // requests would come on top of the start-up ones.
    EXPECT_EQ(loads(AdKind::AInterstitial, "korva-interstitial"), 1);
    EXPECT_EQ(loads(AdKind::ARewarded, "korva-rewarded"), 1);
    EXPECT_EQ(fake.loads(AdKind::ABanner), (std::vector<std::string>{"korva-banner-1", "korva-banner-2"}));
}

TEST_F(AdCallsTest, TestAdsUseTheNetworksTestUnitsAndTestMode) {
    AdCalls* m = makeManager([](AdCalls& a) {
        a.TestAds = true;
        a.TwoBanners = true;
    });
    tw.advance(3.1f);
    // The manager overwrites its own unit fields, so requests made later in the session use the
    // test units as well. The networks offer one banner test unit, which is why both banners share
    // it.
    EXPECT_EQ(m->Korva_Interstitial_Android, fake.testUnits().interstitial);
    EXPECT_EQ(m->Korva_Rewarded_Android, fake.testUnits().rewarded);
    EXPECT_EQ(m->Korva_Banner_Android1, fake.testUnits().banner);
    EXPECT_EQ(m->Korva_Banner_Android2, fake.testUnits().banner);
    EXPECT_EQ(fake.loads(AdKind::AInterstitial), std::vector<std::string>{fake.testUnits().interstitial});
    EXPECT_EQ(fake.loads(AdKind::ABanner),
              (std::vector<std::string>{fake.testUnits().banner, fake.testUnits().banner}));
    EXPECT_TRUE(fake.lastTestMode());
}

TEST_F(AdCallsTest, InitialisationThatNeverCompletesLoadsNothing) {
    // Hold means the initialisation is asked for but its answer does not come until completeInit
    // is called.
    fake.setInitAnswer(AdNetwork::A, FakeAdNetworks::Answer::Hold);
    AdCalls* m = makeManager();
    tw.step(30);
    EXPECT_EQ(m->interstitial, nullptr);
    EXPECT_TRUE(fake.loads(AdKind::AInterstitial).empty());
    m->CallKorva(); // requests one itself, as there is none
    EXPECT_EQ(fake.loads(AdKind::AInterstitial).size(), 1u);
    // The late answer picks the start-up up where it stopped: the rewarded ad is requested now,
    // and only once.
    fake.completeInit(AdNetwork::A);
    tw.step(2);
    EXPECT_EQ(fake.loads(AdKind::ARewarded).size(), 1u);
}

// CallKorva uses network A alone. Korva_Tessen prefers A, and with A not ready requests it and, on
// a large device with B ready, loads B too. Tessen_Korva prefers B on large devices and falls back
// to A. TessenInterstitial and TessenInterstitial1 use only B on large devices. On small devices
// all five show A if it is loaded and request it if not.
TEST(AdCallsOperations, InterstitialOperationsBySize) {
    // The values index names[] below, so the two lists must keep the same order.
    enum Op { CallKorva, Korva_Tessen, Tessen_Korva, TessenInterstitial, TessenInterstitial1 };
    struct Case {
        Op op;
        DeviceClass device;
        bool aLoaded;
        bool bInitialised;
        // expected
        bool aShown;
        bool aRequested;
        bool exampleLoaded;   // the network B interstitial component loads (and shows itself)
        bool placementLoaded; // Tessen_Interstitial_Android loaded, not shown
        bool tessenad;
    };
    using D = DeviceClass;
    // Only TessenInterstitial1 sets tessenad, and only in the row where a small device shows a
    // loaded network A ad.
    const Case cases[] = {
        {CallKorva, D::Small, true, false, true, false, false, false, false},
        {CallKorva, D::Small, false, false, false, true, false, false, false},
        {CallKorva, D::Large, true, true, true, false, false, false, false},
        {CallKorva, D::Large, false, true, false, true, false, false, false},
        {Korva_Tessen, D::Small, true, false, true, false, false, false, false},
        {Korva_Tessen, D::Small, false, false, false, true, false, false, false},
        {Korva_Tessen, D::Large, true, true, true, false, false, false, false},
        {Korva_Tessen, D::Large, false, true, false, true, true, false, false},
        {Korva_Tessen, D::Large, false, false, false, true, false, false, false},
        {Tessen_Korva, D::Small, true, false, true, false, false, false, false},
        {Tessen_Korva, D::Small, false, false, false, true, false, false, false},
        {Tessen_Korva, D::Large, true, true, false, false, true, false, false},
        {Tessen_Korva, D::Large, true, false, true, false, false, false, false},
        {Tessen_Korva, D::Large, false, false, false, true, false, false, false},
        {TessenInterstitial, D::Small, true, false, true, false, false, false, false},
        {TessenInterstitial, D::Small, false, false, false, true, false, false, false},
        {TessenInterstitial, D::Large, true, true, false, false, false, true, false},
        {TessenInterstitial, D::Large, false, false, false, false, false, false, false},
        {TessenInterstitial1, D::Small, true, false, true, false, false, false, true},
        {TessenInterstitial1, D::Small, false, false, false, true, false, false, false},
        {TessenInterstitial1, D::Large, true, true, false, false, false, true, false},
    };
    const char* names[] = {"CallKorva", "Korva_Tessen", "Tessen_Korva", "TessenInterstitial",
                           "TessenInterstitial1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names[c.op]) + (c.device == D::Small ? " small" : " large") +
                     (c.aLoaded ? " A loaded" : " A not loaded") + (c.bInitialised ? " B ready" : ""));
        testing_support::TestWorld fresh;               // a clean world, device and store per case
        engine::Preferences::setInt("PolicyAgreed", 1); // a launch after the player's consent
        FakeAdNetworks net;
        // Set before the manager is built, so its start-up already talks to this row's fake.
        engine::AdNetworks::setCurrent(&net, &net);
        fresh->addSystem(std::make_unique<engine::AdsSystem>());
        // 900 MB is below the 1024 MB limit for small devices and 3072 MB is above it; the system
        // name passes the gate in both cases.
        fresh.device().setSystemMemoryMB(c.device == D::Small ? 900 : 3072);
        fresh.device().setOperatingSystem("Android OS 10");
        // Holding the load leaves an interstitial that exists but is not loaded, which is a
        // different state from having none at all.
        net.setLoadAnswer(AdNetwork::A,
                          c.aLoaded ? FakeAdNetworks::Answer::Succeed : FakeAdNetworks::Answer::Hold);
        // Network B is held at its initialisation, not at its loads, because the operations choose
        // by whether B is ready.
        net.setInitAnswer(AdNetwork::B,
                          c.bInitialised ? FakeAdNetworks::Answer::Succeed : FakeAdNetworks::Answer::Hold);
        AdCalls* m = nullptr;
        fresh.build([&] {
            m = fresh.make("AdManager")->addComponent<AdCalls>();
            m->Korva_Interstitial_Android = "korva-interstitial";
            m->Tessen_Interstitial_Android = "Tessen_Placement";
            fresh.make("TessenInterstitial")->addComponent<game::InterstitialAdExample>();
        });
        fresh.step(3);
        // Confirms the row's starting state, so that a wrong set-up is not mistaken for a wrong
        // operation.
        ASSERT_EQ(m->interstitial != nullptr && m->interstitial->isLoaded(), c.aLoaded);
        ASSERT_EQ(net.isInitialized(), c.bInitialised);
        // Start-up has already requested an interstitial, so the operation's own request is
        // measured as the difference from here.
        const size_t aLoadsBefore = net.loads(AdKind::AInterstitial).size();
        switch (c.op) {
        case CallKorva:
            m->CallKorva();
            break;
        case Korva_Tessen:
            m->Korva_Tessen();
            break;
        case Tessen_Korva:
            m->Tessen_Korva();
            break;
        case TessenInterstitial:
            m->TessenInterstitial();
            break;
        case TessenInterstitial1:
            m->TessenInterstitial1();
            break;
        }
        // Two frames give the network B component time to load its ad and then to show it.
        fresh.step(2);
        EXPECT_EQ(net.shownCount(AdKind::AInterstitial), c.aShown ? 1 : 0);
        EXPECT_EQ(net.loads(AdKind::AInterstitial).size() - aLoadsBefore, c.aRequested ? 1u : 0u);
        const auto& bLoads = net.loads(AdKind::BInterstitial);
        // Two network B units share one kind, so they are told apart by name:
        // "Interstitial_Android" comes from the component in the scene and "Tessen_Placement" from
        // the manager's own field.
        EXPECT_EQ(std::count(bLoads.begin(), bLoads.end(), "Interstitial_Android"), c.exampleLoaded ? 1 : 0);
        EXPECT_EQ(net.shownCount(AdKind::BInterstitial), c.exampleLoaded ? 1 : 0);
        EXPECT_EQ(std::count(bLoads.begin(), bLoads.end(), "Tessen_Placement"), c.placementLoaded ? 1 : 0);
        EXPECT_EQ(m->tessenad, c.tessenad);
        // The fake dies at the end of this pass and the global pointer would dangle. The world was
        // declared first and so is destroyed last, with no network set.
        engine::AdNetworks::setCurrent(nullptr, nullptr);
    }
}

TEST_F(AdCallsTest, InterstitialsDoNothingOnAnInvalidDeviceOrDuringCrossPromotion) {
    for (const bool crossPromo : {false, true}) {
        SCOPED_TRACE(crossPromo ? "cross-promotion on" : "invalid device");
        FakeAdNetworks net;
        engine::AdNetworks::setCurrent(&net, &net);
        setDevice(crossPromo ? DeviceClass::Large : DeviceClass::Invalid);
        AdCalls::instance = nullptr;
        AdCalls* m = makeManager({}, "Manager");
        // Switched on after start-up, so this manager has its networks running on a large device;
        // any silence that follows is due to the flag alone.
        m->CheckCrossPromo = crossPromo;
        // The counts before differ, as the large device has loaded an interstitial at start-up and
        // the invalid one has not. The calls must leave either count as it was.
        const size_t loadsBefore = net.loads(AdKind::AInterstitial).size();
        m->CallKorva();
        m->Korva_Tessen();
        m->Tessen_Korva();
        m->TessenInterstitial();
        m->TessenInterstitial1();
        // The static route other screens use has to obey the same two conditions as the manager's
        // own methods.
        AdCalls::showAdBetweenScreens();
        tw.step(2);
        EXPECT_EQ(net.shownCount(AdKind::AInterstitial), 0);
        EXPECT_EQ(net.loads(AdKind::AInterstitial).size(), loadsBefore);
        EXPECT_TRUE(net.loads(AdKind::BInterstitial).empty());
        tw->destroy(&m->gameObject());
        tw.step();
        engine::AdNetworks::setCurrent(&fake, &fake);
    }
}

TEST_F(AdCallsTest, ClosingAnInterstitialStartsLoadingTheNext) {
    AdCalls* m = makeManager();
    // Holding on to the first ad lets the test see that the manager moves to a new object after
    // closing, instead of reusing the shown one.
    const auto first = m->interstitial;
    m->CallKorva();
    ASSERT_TRUE(fake.showingFullScreen());
    EXPECT_EQ(fake.loads(AdKind::AInterstitial).size(), 1u);
    fake.closeShowing();
    tw.step();
    EXPECT_EQ(fake.loads(AdKind::AInterstitial).size(), 2u);
    EXPECT_NE(m->interstitial, first);
    // The request goes out on one frame and its answer arrives on the next, hence a step of its
    // own before isLoaded is checked.
    tw.step();
    EXPECT_TRUE(m->interstitial->isLoaded());
    // A failed load is not retried by itself: the next interstitial call requests a new one.
    fake.setLoadAnswer(AdNetwork::A, FakeAdNetworks::Answer::Fail);
    // The ad shown here loaded before the answer was changed, so the failure strikes the request
    // made when it closes. That is the third load; ten idle frames add none, and the next call
    // makes the fourth.
    m->CallKorva();
    fake.closeShowing();
    tw.step(10);
    EXPECT_EQ(fake.loads(AdKind::AInterstitial).size(), 3u);
    m->CallKorva();
    EXPECT_EQ(fake.loads(AdKind::AInterstitial).size(), 4u);
}

// The reward is granted without an ad on an invalid device or during cross-promotion. Otherwise a
// loaded network A ad is shown, then network B on a large device, and if nothing is ready nothing
// is granted. Only an ad watched to its end pays out.
TEST(AdCallsOperations, RewardVideoOnEveryBranch) {
    enum class Watch { Finish, Skip };
    struct Case {
        const char* name;
        DeviceClass device;
        bool crossPromo;
        bool aLoaded;
        bool bInitialised;
        Watch watch;
        bool activated;
        AdKind shownKind; // meaningful when activated
        int coinsAfter;
        int rewardedLoadsAdded; // network A rewarded loads the call (and the close) started
    };
    using D = DeviceClass;
    // Closing a network A ad requests the next one whether it was watched or skipped, hence 1 in
    // those rows. With nothing loaded, a small device requests a new ad, while a large one with B
    // not ready requests none.
    const Case cases[] = {
        {"invalid device: granted at once", D::Invalid, false, false, false, Watch::Finish, false,
         AdKind::ARewarded, 1000, 0},
        {"cross-promotion: granted at once", D::Large, true, true, true, Watch::Finish, false,
         AdKind::ARewarded, 1000, 0},
        {"small, A loaded, watched", D::Small, false, true, false, Watch::Finish, true, AdKind::ARewarded,
         1000, 1},
        {"small, A loaded, skipped", D::Small, false, true, false, Watch::Skip, true, AdKind::ARewarded, 0,
         1},
        {"small, A not loaded", D::Small, false, false, false, Watch::Finish, false, AdKind::ARewarded, 0, 1},
        {"large, A loaded, watched", D::Large, false, true, true, Watch::Finish, true, AdKind::ARewarded,
         1000, 1},
        {"large, B ready, watched", D::Large, false, false, true, Watch::Finish, true, AdKind::BRewarded,
         1000, 0},
        {"large, B ready, skipped", D::Large, false, false, true, Watch::Skip, true, AdKind::BRewarded, 0, 0},
        {"large, nothing ready", D::Large, false, false, false, Watch::Finish, false, AdKind::ARewarded, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld fresh;
        engine::Preferences::setInt("PolicyAgreed", 1); // a launch after the player's consent
        FakeAdNetworks net;
        engine::AdNetworks::setCurrent(&net, &net);
        fresh->addSystem(std::make_unique<engine::AdsSystem>());
        // This memory size and system name together fail the device gate; either one alone would
        // pass it.
        if (c.device == D::Invalid) {
            fresh.device().setSystemMemoryMB(1536);
            fresh.device().setOperatingSystem("Android OS 8.1.0 / API-27");
        } else {
            fresh.device().setSystemMemoryMB(c.device == D::Small ? 900 : 3072);
            fresh.device().setOperatingSystem("Android OS 10");
        }
        net.setLoadAnswer(AdNetwork::A,
                          c.aLoaded ? FakeAdNetworks::Answer::Succeed : FakeAdNetworks::Answer::Hold);
        net.setInitAnswer(AdNetwork::B,
                          c.bInitialised ? FakeAdNetworks::Answer::Succeed : FakeAdNetworks::Answer::Hold);
        AdCalls* m = nullptr;
        fresh.build([&] {
            m = fresh.make("AdManager")->addComponent<AdCalls>();
            m->Korva_Rewarded_Android = "korva-rewarded";
            fresh.make("TessenRewarded")->addComponent<game::RewardedAdsButton>();
        });
        fresh.step(3);
        // Set only after the start-up frames, so a loaded ad is waiting in the cross-promotion row
        // and the reward is still granted without showing it.
        m->CheckCrossPromo = c.crossPromo;
        const size_t loadsBefore = net.loads(AdKind::ARewarded).size();

        // The flag is static and survives from row to row. Starting from the opposite value proves
        // that the call writes it both ways, to true and to false.
        AdCalls::isadactivated = !c.activated; // must be reset by the call
        m->RewardVideo("CASH 1000");
        // Read before any step: callers can rely on the flag as soon as RewardVideo returns.
        EXPECT_EQ(AdCalls::isadactivated, c.activated);
        EXPECT_EQ(m->reward, "CASH 1000");
        fresh.step(2);
        if (c.activated) {
            ASSERT_TRUE(net.showingFullScreen());
            EXPECT_EQ(net.showingKind(), c.shownKind);
            // Both end the ad, but only finishing earns the coins: the skipped rows expect 0 and
            // the watched ones 1000.
            c.watch == Watch::Finish ? net.finishShowing() : net.skipShowing();
            fresh.step(2);
        } else {
            EXPECT_FALSE(net.showingFullScreen());
        }
        EXPECT_EQ(engine::Preferences::getInt("coins"), c.coinsAfter);
        EXPECT_EQ(net.loads(AdKind::ARewarded).size() - loadsBefore,
                  static_cast<size_t>(c.rewardedLoadsAdded));
        // One load from start-up and one after the ad was watched make two.
        if (c.shownKind == AdKind::BRewarded && c.watch == Watch::Finish) {
            // The network B button loads its placement again for next time.
            EXPECT_EQ(net.loads(AdKind::BRewarded).size(), 2u);
        }
        engine::AdNetworks::setCurrent(nullptr, nullptr);
    }
}

TEST_F(AdCallsTest, BannersFollowTheSceneSettings) {
    AdCalls* m = makeManager([](AdCalls& a) {
        a._bannerType = game::AdSizes::SmartBanner;
        a._bannerPosition1 = engine::BannerPosition::TopLeft;
    });
    tw.advance(5.0f);
    ASSERT_EQ(fake.liveBanners().size(), 1u); // TwoBanners off: only banner 1, ever
    EXPECT_EQ(fake.loads(AdKind::ABanner), std::vector<std::string>{"korva-banner-1"});
    EXPECT_EQ(m->bannerView1->bannerSize(), engine::BannerSize::FullWidth);
    EXPECT_EQ(m->bannerView1->bannerPosition(), engine::BannerPosition::TopLeft);
    EXPECT_EQ(m->bannerView2, nullptr);

    // The instance is cleared and the old manager destroyed before a second one is made, which
    // would otherwise take itself for a copy and go.
    AdCalls::instance = nullptr;
    tw->destroy(&m->gameObject());
    tw.step();
    FakeAdNetworks net;
    engine::AdNetworks::setCurrent(&net, &net);
    AdCalls* two = makeManager([](AdCalls& a) { a.TwoBanners = true; }, "Manager2");
    // 2.9 seconds stops just short of the delay; the further 0.2 brings it to 3.1, past the 3
    // second mark.
    tw.advance(2.9f);
    EXPECT_EQ(net.loads(AdKind::ABanner).size(), 1u); // banner 2 waits 3 s of game time
    tw.advance(0.2f);
    EXPECT_EQ(net.loads(AdKind::ABanner), (std::vector<std::string>{"korva-banner-1", "korva-banner-2"}));
    tw.step();
    EXPECT_EQ(net.liveBanners().size(), 2u);
    // Removing has to destroy the banners at the network and also drop the manager's reference to
    // them, which is why both sides are checked.
    two->RemoveBanner();
    EXPECT_TRUE(net.liveBanners().empty());
    EXPECT_EQ(two->bannerView1, nullptr);
    engine::AdNetworks::setCurrent(&fake, &fake);
}

// Both scenes contain an ad manager. The first survives the scene change with its ads, and the one
// from the second scene removes itself without starting anything.
TEST_F(AdCallsTest, TheFirstManagerKeepsItsBannersAcrossSceneLoads) {
    // Both scenes use the same settings, so a second manager that did start would show up as a
    // repeated banner load.
    const auto configure = [](AdCalls& a) {
        a.Korva_Banner_Android1 = "korva-banner-1";
        a.Korva_Interstitial_Android = "korva-interstitial";
    };
    tw->setBuildList({
        {"Splash",
         [configure](engine::SceneBuild& b) {
             configure(*b.world().createObject("AdManager")->addComponent<AdCalls>());
         }},
        {"Menu",
         [configure](engine::SceneBuild& b) {
             configure(*b.world().createObject("AdManager")->addComponent<AdCalls>());
             b.world().createObject("MenuPanel");
         }},
    });
    tw->loadScene("Splash");
    tw.step(4);
    AdCalls* first = AdCalls::instance.get();
    ASSERT_NE(first, nullptr);
    // Kept to compare by identity after the scene change: an equal banner loaded afresh would not
    // do, as the one on screen must stay.
    const auto banner = first->bannerView1;
    const auto interstitial = first->interstitial;
    ASSERT_TRUE(banner && banner->isLoaded());

    tw->loadScene("Menu");
    tw.step(4);
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    EXPECT_EQ(AdCalls::instance.get(), first);
    EXPECT_EQ(tw->findObjectsOfType<AdCalls>().size(), 1u); // the copy removed itself
    EXPECT_EQ(first->bannerView1, banner);
    EXPECT_EQ(first->interstitial, interstitial);
    EXPECT_TRUE(banner->isLoaded());
    // The counts are for both scenes together, so the copy has neither initialised the network nor
    // asked for a banner before it went.
    EXPECT_EQ(fake.loads(AdKind::ABanner).size(), 1u);
    EXPECT_EQ(fake.initCalls(AdNetwork::A), 1);
    EXPECT_EQ(fake.liveBanners().size(), 1u);
}

TEST_F(AdCallsTest, ErrorsInsideTheOperationsAreLoggedAndTheCallerGoesOn) {
    AdCalls* m = makeManager();
    struct Case {
        const char* op;
        std::function<void()> call;
    };
    // Rows that reset an ad first send the operation down its path without a ready ad, where it
    // has to turn to the network and so meets the armed error.
    const Case cases[] = {
        {"CallKorva",
         [&] {
             m->interstitial.reset();
             m->CallKorva();
         }},
        {"Korva_Tessen",
         [&] {
             m->interstitial.reset();
             m->Korva_Tessen();
         }},
        {"Tessen_Korva", [&] { m->Tessen_Korva(); }},
        {"TessenInterstitial", [&] { m->TessenInterstitial(); }},
        {"TessenInterstitial1", [&] { m->TessenInterstitial1(); }},
        {"RewardVideo",
         [&] {
             m->rewardedAd.reset();
             m->RewardVideo("CASH 1000");
         }},
    };
    addNetworkBComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Emptied for each row, so the message found below was logged by this operation and not by
        // an earlier one.
        engine::clearLogLines();
        // Arms a single throw: the next call into the network fails and the ones after it work
        // again, which the end of the test depends on.
        fake.throwOnNextCall("the network fell over");
        EXPECT_NO_THROW(c.call());
        // The log line must name the operation as well as the error, because the exception goes no
        // further and the caller learns nothing from it.
        EXPECT_TRUE(engine::logContains(std::string("AdCalls.") + c.op + ": the network fell over"));
    }
    // The manager still works afterwards.
    m->CallKorva(); // no interstitial is left: this requests one
    // Time for the new request to be answered, so that the second CallKorva finds an ad it can
    // show.
    tw.step(2);
    m->CallKorva();
    EXPECT_TRUE(fake.showingFullScreen());
}

TEST_F(AdCallsTest, TheSaveDatasInterstitial) {
    engine::clearLogLines();
    game::VT_SaveData::Instance().showAd(); // no manager: nothing, not even the log line
    EXPECT_FALSE(engine::logContains("Ad requested"));

    AdCalls* m = makeManager();
    tw.build([&] { tw.make("TessenInterstitial")->addComponent<game::InterstitialAdExample>(); });
    game::VT_SaveData::Instance().showAd();
    EXPECT_TRUE(engine::logContains("Ad requested"));
    EXPECT_EQ(fake.shownCount(AdKind::AInterstitial), 1);
    fake.closeShowing();
    // One step is deliberate: a second would let the new ad load, and the fall-back to network B
    // would go untested.
    tw.step(); // closed: a new one is loading, not yet loaded
    ASSERT_FALSE(m->interstitial->isLoaded());
    game::VT_SaveData::Instance().showAd(); // large device, A not loaded: request A and load B
    tw.step(2);
    EXPECT_EQ(fake.shownCount(AdKind::BInterstitial), 1);
}

TEST_F(AdCallsTest, CrossPromotionWindowOpensOnlySafeLinks) {
    AdCalls* m = makeManager();
    engine::GameObject* window = tw.make("CrossPromoWindow");
    m->CrossAdsParent = window;
    // Closing hides the window but does not destroy it, so it can be activated again for each row
    // below.
    m->CloseCrossPromoWindow();
    EXPECT_FALSE(window->activeSelf());

    struct Case {
        const char* link;
        bool opened;
    };
    // The device decides by the link's scheme: https is opened, while the others, market among
    // them, are turned down until they are allowed.
    for (const Case c : {Case{"https://tarmac.example/app", true}, Case{"javascript:alert(1)", false},
                         Case{"file:///etc/passwd", false}, Case{"market://details?id=x", false}}) {
        SCOPED_TRACE(c.link);
        // Shown again for each row because following a link closes the window, and it must close
        // even when the link is refused.
        window->setActive(true);
        const size_t before = tw.device().openedUrls().size();
        m->OpenCrossPromoLink(c.link);
        EXPECT_EQ(tw.device().openedUrls().size() - before, c.opened ? 1u : 0u);
        EXPECT_FALSE(window->activeSelf());
    }
    // The same link that the table expects to be refused is opened once its scheme is allowed, so
    // the list of schemes belongs to the device and not to the manager.
    tw.device().allowScheme("market");
    m->OpenCrossPromoLink("market://details?id=x");
    EXPECT_EQ(tw.device().openedUrls().back(), "market://details?id=x");
}

// Fields and operations are looked up by their names as text, so renaming one in the class without
// its registration, or the reverse, fails here and not at compile time.
TEST_F(AdCallsTest, ReflectionReachesTheFieldsAndOperations) {
    AdCalls* m = makeManager();
    const engine::TypeInfo& t = AdCalls::staticType();
    for (const char* f : {"TessenIdAndroid",
                          "Korva_Interstitial_Android",
                          "Korva_Banner_Android1",
                          "Korva_Banner_Android2",
                          "Korva_Rewarded_Android",
                          "Tessen_Interstitial_Android",
                          "_bannerType",
                          "_bannerPosition1",
                          "_bannerPosition2",
                          "TestAds",
                          "TwoBanners",
                          "CheckCrossPromo",
                          "CrossAdsParent",
                          "interstitial",
                          "bannerView1",
                          "bannerView2",
                          "rewardedAd",
                          "tessenad",
                          "reward",
                          "instance",
                          "isadactivated"}) {
        EXPECT_NE(t.findField(f), nullptr) << f;
    }
    for (const char* op : {"IsValidSDK", "RequestInterstitial", "CreateAndLoadRewardedAd", "RequestBanner1",
                           "RequestBanner2", "RemoveBanner", "CallKorva", "Korva_Tessen", "Tessen_Korva",
                           "TessenInterstitial", "TessenInterstitial1", "RewardVideo", "RewardUser",
                           "CloseCrossPromoWindow", "OpenCrossPromoLink"}) {
        EXPECT_NE(t.findOperation(op), nullptr) << op;
    }
    const engine::FieldInfo* state = t.findField("interstitial");
    // The interstitial is an object, not a plain value; its text form is its state, with the
    // quotation marks included.
    EXPECT_EQ(state->type->toText(state->locate(m)), "\"loaded\"");
    std::string error;
    // Arguments travel as text too, so the string carries its own quotation marks inside the
    // literal. If the call is refused, error holds the reason.
    EXPECT_TRUE(t.findOperation("RewardVideo")->call(*m, "\"CASH 3000\"", error)) << error;
    tw.step(2);
    // Finishing the ad shows that a call made by name runs the whole path to the payout: "CASH
    // 3000" ends as 3000 coins in the store.
    fake.finishShowing();
    tw.step(2);
    EXPECT_EQ(engine::Preferences::getInt("coins"), 3000);
}

} // namespace
