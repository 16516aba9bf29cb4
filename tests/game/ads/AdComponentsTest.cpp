// Network B's three components, the ad interface that hides itself, and the native-ad holder.
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/AdsTestFixture.h"
#include "game/ads/DisableAdUi.h"
#include "game/ads/InterstitialAdExample.h"
#include "game/ads/NativeAd.h"
#include "game/ads/RewardedAdsButton.h"

#include <gtest/gtest.h>

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::RuntimePlatform;

// Drives the ad components through a simulated world and a fake ad network, and checks what
// reaches the network, the log, the stored coins and the scene. A test builds objects inside a
// build callback, calls the component, then steps the world so that queued network answers arrive;
// checks placed before a step cover the immediate effect, and those after it cover the callbacks.
// The fixture supplies the shared world and fake network, while the late-load test swaps in its
// own pair for each case.
class AdComponentsTest : public testing_support::AdsTestFixture {};

TEST_F(AdComponentsTest, AdsInitializerUsesTheRunningPlatformsGameId) {
    struct Case {
        RuntimePlatform platform;
        const char* gameId;
    };
    for (const Case c :
         {Case{RuntimePlatform::Android, "android-id"}, Case{RuntimePlatform::IPhonePlayer, "ios-id"},
          Case{RuntimePlatform::LinuxPlayer, "android-id"}}) {
        SCOPED_TRACE(c.gameId);
        // The platform has to be set before the build, because the game id has already been passed
        // to the network by the time the build returns. Linux stands for a platform that is
        // neither Android nor iPhone, and it expects the Android id.
        tw.device().setPlatform(c.platform);
        // Without this, the completion line logged by an earlier case would satisfy the check at
        // the end of a later one.
        engine::clearLogLines();
        tw.build([&] {
            auto* init = tw.make("Ads")->addComponent<game::AdsInitializer>();
            init->_androidGameId = "android-id";
            init->_iOSGameId = "ios-id";
            init->_testMode = true;
        });
        // Checked before any step: the request goes out during the build, while its completion is
        // logged after the next step.
        EXPECT_EQ(fake.lastGameId(), c.gameId);
        EXPECT_TRUE(fake.lastTestMode());
        tw.step();
        EXPECT_TRUE(engine::logContains("initialization complete"));
    }
    fake.setInitAnswer(AdNetwork::B, engine::FakeAdNetworks::Answer::Fail);
    tw.build([&] { tw.make("Ads")->addComponent<game::AdsInitializer>(); });
    tw.step();
    EXPECT_TRUE(engine::logContains("initialization failed"));
}

TEST_F(AdComponentsTest, TheNetworkBInterstitialShowsItselfOnceLoaded) {
    fake.initialize("game", false, {});
    tw.step();
    game::InterstitialAdExample* ad = nullptr;
    tw.build([&] { ad = tw.make("Interstitial")->addComponent<game::InterstitialAdExample>(); });
    EXPECT_EQ(game::InterstitialAdExample::instance.get(), ad);
    EXPECT_EQ(ad->_adUnitId, "Interstitial_Android");
    engine::clearLogLines();
    ad->LoadAd();
    EXPECT_TRUE(engine::logContains("Loading Ad: Interstitial_Android"));
    // The load is requested but not yet answered, so nothing is on screen. The step below delivers
    // the answer, and the component shows the ad without a further call from the test.
    EXPECT_EQ(fake.shownCount(AdKind::BInterstitial), 0);
    tw.step();
    EXPECT_EQ(fake.shownCount(AdKind::BInterstitial), 1);
    EXPECT_TRUE(engine::logContains("Showing Ad: Interstitial_Android"));
    EXPECT_TRUE(engine::logContains("Ad shown"));

    tw.device().setPlatform(RuntimePlatform::IPhonePlayer);
    tw.build([&] { ad = tw.make("Interstitial iOS")->addComponent<game::InterstitialAdExample>(); });
    EXPECT_EQ(ad->_adUnitId, "Interstitial_iOS");
}

TEST_F(AdComponentsTest, ANetworkBInterstitialThatLoadsLateIsKeptForTheNextBreakNotShownLate) {
    // The answer times sit on either side of the component's patience: an answer after 0.3 s is
    // still shown, one after 1.5 s is kept. The third case answers just as quickly but has lost
    // its scene, so the count stays 0 for a different reason.
    struct Case {
        const char* name;
        float loadSeconds; // real time the network takes to answer
        bool sceneGone;    // the scene that asked is unloaded meanwhile
        int shownOnLoad;   // interstitials on screen when the load answers
    };
    for (const Case c :
         {Case{"quick", 0.3f, false, 1}, Case{"late", 1.5f, false, 0}, Case{"scene gone", 0.3f, true, 0}}) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld fresh;
        engine::FakeAdNetworks net;
        engine::AdNetworks::setCurrent(&net, &net);
        // Declared after the local network, so it is destroyed first and the fixture's network is
        // current again before the local one goes away. Being a destructor, it also runs when the
        // loop body is left through continue.
        struct Restore {
            engine::FakeAdNetworks& back;
            ~Restore() { engine::AdNetworks::setCurrent(&back, &back); }
        } restore{fake};
        fresh->addSystem(std::make_unique<engine::AdsSystem>());
        fresh->setBuildList({{"Menu", [](engine::SceneBuild&) {}}, {"Next", [](engine::SceneBuild&) {}}});
        fresh->loadScene("Menu");
        fresh.step();
        net.initialize("game", false, {});
        // Hold leaves the load pending until answerLoads is called, which lets the case choose how
        // much time passes first.
        net.setLoadAnswer(AdNetwork::B, engine::FakeAdNetworks::Answer::Hold);
        fresh.step();
        game::InterstitialAdExample* ad = nullptr;
        fresh.build([&] { ad = fresh.make("Interstitial")->addComponent<game::InterstitialAdExample>(); });
        // The raw pointer can't tell whether the component still exists after the scene change.
        // This reference tests false once it is destroyed, and the loop then skips the steps that
        // would use the pointer.
        const engine::Ref<game::InterstitialAdExample> alive(ad);
        ad->LoadAd();
        ad->LoadAd(); // asked twice while loading: one load serves both
        EXPECT_EQ(net.loads(AdKind::BInterstitial).size(), 1u);
        if (c.sceneGone) {
            fresh->loadScene("Next");
        }
        fresh.advance(c.loadSeconds);
        net.answerLoads(AdNetwork::B, true);
        fresh.step(2);
        EXPECT_EQ(net.shownCount(AdKind::BInterstitial), c.shownOnLoad);
        if (!alive) {
            continue;
        }
        if (c.shownOnLoad == 0) {
            // The next break shows the ad kept from the late load at once, without loading again.
            EXPECT_TRUE(ad->loaded);
            ad->LoadAd();
            fresh.step();
            EXPECT_EQ(net.shownCount(AdKind::BInterstitial), 1);
            EXPECT_EQ(net.loads(AdKind::BInterstitial).size(), 1u);
        }
        net.closeShowing();
        fresh.step();
    }
}

TEST_F(AdComponentsTest, TheRewardedButtonPaysOnlyForItsOwnCompletedPlacement) {
    game::AdCalls* manager = makeManager();
    game::RewardedAdsButton* button = nullptr;
    tw.device().setPlatform(RuntimePlatform::IPhonePlayer); // still uses the Android placement
    tw.build([&] { button = tw.make("Rewarded")->addComponent<game::RewardedAdsButton>(); });
    EXPECT_EQ(button->_adUnitId, "Rewarded_Android");
    manager->reward = "CASH 5000";

    struct Case {
        const char* name;
        bool finish;
        int coins;
        size_t loadsAfter; // the placement is loaded again only after a completed show
    };
    // Counting starts after the button is built, so earlier loads don't matter. From a start of n,
    // the skipped case expects n+1, its own LoadAd; the completed case expects n+3, its own LoadAd
    // plus the reload that follows completion.
    size_t loads = fake.loads(AdKind::BRewarded).size();
    // Skipped runs first because the coins carry over between cases: after a completed show the
    // balance would be 5000, and the expected 0 could not hold.
    for (const Case c : {Case{"skipped", false, 0, 0}, Case{"completed", true, 5000, 1}}) {
        SCOPED_TRACE(c.name);
        button->LoadAd();
        ++loads;
        button->ShowAd();
        tw.step();
        // An assertion that stops the test, since finishing or skipping makes sense only with a
        // rewarded ad on screen.
        ASSERT_EQ(fake.showingKind(), AdKind::BRewarded);
        c.finish ? fake.finishShowing() : fake.skipShowing();
        tw.step();
        EXPECT_EQ(engine::Preferences::getInt("coins"), c.coins);
        EXPECT_EQ(fake.loads(AdKind::BRewarded).size(), loads + c.loadsAfter);
        loads += c.loadsAfter;
        tw.step();
    }

    // A failed show is only logged, with the placement, the error and the message.
    engine::clearLogLines();
    fake.setShowFailsB(true);
    button->ShowAd();
    tw.step();
    EXPECT_TRUE(engine::logContains("Error showing Ad Unit Rewarded_Android: internal error - show failed"));
    // Still the 5000 from the completed case, so the failed show paid nothing.
    EXPECT_EQ(engine::Preferences::getInt("coins"), 5000);
}

TEST_F(AdComponentsTest, ACompletionArrivingAfterTheButtonsSceneIsGoneStillPays) {
    game::AdCalls* manager = makeManager();
    game::RewardedAdsButton* button = nullptr;
    tw.build([&] { button = tw.make("Rewarded")->addComponent<game::RewardedAdsButton>(); });
    manager->reward = "CASH 1000";
    button->LoadAd();
    button->ShowAd();
    tw.step();
    // The button goes while its ad is on screen, so the completion arrives with no button left.
    // The manager, which holds the reward text, is still there. The button pointer must not be
    // used from here on.
    tw->destroy(&button->gameObject());
    tw.step();
    fake.finishShowing();
    tw.step();
    EXPECT_EQ(engine::Preferences::getInt("coins"), 1000);
}

TEST_F(AdComponentsTest, DisableAdUiHidesItsObjectEachTimeItIsShown) {
    engine::GameObject* ui = nullptr;
    tw.build([&] {
        ui = tw.make("AdUi");
        ui->addComponent<game::DisableAdUi>();
    });
    // Steps are 1/60 s, so 56 and 58 of them bracket the moment of hiding between 0.933 s and
    // 0.967 s.
    tw.step(56); // 0.933 s
    EXPECT_TRUE(ui->activeSelf());
    tw.step(2); // 0.967 s
    EXPECT_FALSE(ui->activeSelf());

    tw->setTimeScale(0.5f); // scaled time: twice as long
    ui->setActive(true);
    // At half speed 1.85 s counts as 0.925 s, just short of the wait; the further 0.1 s brings it
    // to 0.975 s, just past it.
    tw.advance(1.85f);
    EXPECT_TRUE(ui->activeSelf());
    tw.advance(0.1f);
    EXPECT_FALSE(ui->activeSelf());

    // Hidden early and shown again: the wait starts over.
    tw->setTimeScale(1.0f);
    ui->setActive(true);
    tw.advance(0.5f);
    ui->setActive(false);
    ui->setActive(true);
    // If the first 0.5 s still counted, the total would be 1.3 s and the object would already be
    // hidden. Counted from the second showing it is 0.8 s, and the next 0.2 s completes the wait.
    tw.advance(0.8f);
    EXPECT_TRUE(ui->activeSelf());
    tw.advance(0.2f);
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(AdComponentsTest, NativeAdRegistersItsHolderAndNothingIsLoaded) {
    game::AdCalls* manager = makeManager();
    // Taken after the manager is made, so ads it created itself don't count against the holder.
    const size_t created = fake.created().size();
    engine::GameObject* holder = nullptr;
    tw.build([&] {
        holder = tw.make("NativeHolder");
        tw.make("Art", holder);
        holder->addComponent<game::NativeAd>();
    });
    tw.step();
    EXPECT_EQ(manager->nativeAdHolder.get(), holder);
    EXPECT_EQ(fake.created().size(), created);
    // The one child is the Art object made above; registering the holder neither adds nor removes
    // children.
    EXPECT_EQ(holder->childCount(), 1u);
    EXPECT_TRUE(holder->activeSelf());
}

} // namespace
