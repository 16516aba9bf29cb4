/*
 * Covers two splash components that lead to the menu. splashScreen swaps two objects within one
 * scene after a scaled delay; SplashPanel looks at the network, stores two launch keys and loads
 * build index 1 three seconds later, or shows a card when offline. Delays are checked just before
 * and just after they end, by advancing the world's clock.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/menus/MenuTestSupport.h"
#include "game/menus/SplashPanel.h"
#include "game/menus/splashScreen.h"
#include "game/state/Keys.h"

#include <gtest/gtest.h>

using engine::Preferences;
using engine::Reachability;
using menus_test::markerScene;
using menus_test::sceneOf;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

// A shown splash and a hidden menu in the same scene; `start` decides whether the component begins
// its wait at all. The fields are set inside the build scope, before a frame runs.
struct InSceneSplash {
    engine::Ref<engine::GameObject> splash, menu;
    // Not an owner: the component belongs to the splash object.
    game::splashScreen* component = nullptr;
    InSceneSplash(TestWorld& w, bool start) {
        w.build([&] {
            menu = w.make("MainMenu");
            menu->setActive(false);
            splash = w.make("Splash");
            component = splash->addComponent<game::splashScreen>();
            component->mainMenu = menu.get();
            component->startSplash = start;
        });
    }
};

} // namespace

TEST(splashScreen, GivesWayToTheMenuAfterTwoSecondsOfScaledTime) {
    TestWorld w;
    InSceneSplash s(w, true);
    // 1.95 s is just short of the two seconds; the further 0.1 s brings it to 2.05 s.
    w.advance(1.95f);
    EXPECT_TRUE(s.splash->activeSelf());
    EXPECT_FALSE(s.menu->activeSelf());
    w.advance(0.1f);
    EXPECT_FALSE(s.splash->activeSelf());
    EXPECT_TRUE(s.menu->activeSelf());
}

TEST(splashScreen, SlowMotionStretchesTheWaitAndStartOffDoesNothing) {
    TestWorld w;
    InSceneSplash slow(w, true);
    InSceneSplash off(w, false);
    w->setTimeScale(0.5f);
    // At half speed 3.9 s counts as 1.95 s, and the next 0.2 s brings it to 2.05 s.
    w.advance(3.9f);
    EXPECT_FALSE(slow.menu->activeSelf());
    w.advance(0.2f);
    EXPECT_TRUE(slow.menu->activeSelf());
    // Five more scaled seconds, far beyond the wait, so the second splash stays only because its
    // start flag is off.
    w.advance(10.0f);
    EXPECT_TRUE(off.splash->activeSelf());
    EXPECT_FALSE(off.menu->activeSelf());
}

namespace {

/// The start scene's splash alone: the splash with its no-network panel, the menu at index 1.
struct StartScene {
    engine::Ref<engine::GameObject> noInternet, stillOffline;
    engine::Ref<game::SplashPanel> panel;
    // The build callback captures `this` and fills the Refs when index 0 is built. They are empty
    // until open(w, 0) has run, and the fixture must stay in place while that scene can still be
    // built.
    explicit StartScene(TestWorld& w) {
        w->setBuildList({sceneOf("Start",
                                 [this](engine::World& world) {
                                     engine::GameObject* splash = world.createObject("Splash");
                                     noInternet = world.createObject("NoInternet");
                                     noInternet->setActive(false);
                                     // A child of the card, so hiding the card hides the note too,
                                     // whatever the note's own flag says.
                                     stillOffline = world.createObject("StillOffline", noInternet.get());
                                     stillOffline->setActive(false);
                                     panel = splash->addComponent<game::SplashPanel>();
                                     panel->nointernet_panel = noInternet.get();
                                     panel->retryNote = stillOffline.get();
                                 }),
                         markerScene("Menu")});
    }
};

} // namespace

TEST(SplashPanel, WithANetworkMarksTheLaunchAndOpensIndexOneAfterThreeSeconds) {
    for (Reachability net : {Reachability::ViaLocalAreaNetwork, Reachability::ViaCarrierDataNetwork}) {
        TestWorld w;
        // Set before the scene opens, because the panel makes its first check without being asked.
        w.device().setInternetReachability(net);
        StartScene scene(w);
        menus_test::open(w, 0);
        // open() ends with the frame that applies the load; this one gives the new scene's
        // components a frame of their own.
        w.step();
        EXPECT_EQ(Preferences::getInt(keys::zerostart), 1);
        EXPECT_EQ(Preferences::getInt(keys::zerostart1), 1);
        w.advance(2.9f);
        EXPECT_EQ(w->activeSceneName(), "Start");
        w.advance(0.15f);
        EXPECT_EQ(w->activeSceneName(), "Menu");
    }
}

TEST(SplashPanel, WithoutANetworkShowsItsPanelAndGoesNoFurther) {
    TestWorld w;
    w.device().setInternetReachability(Reachability::NotReachable);
    StartScene scene(w);
    // A value the start never writes: if the offline path stored its usual 1, the check for 2
    // below would catch it.
    Preferences::setInt(keys::zerostart, 2);
    menus_test::open(w, 0);
    w.step();
    EXPECT_TRUE(scene.noInternet->activeSelf());
    // The network coming back later changes nothing: there is no retry.
    w.device().setInternetReachability(Reachability::ViaLocalAreaNetwork);
    w.advance(10.0f);
    EXPECT_EQ(w->activeSceneName(), "Start");
    EXPECT_EQ(Preferences::getInt(keys::zerostart), 2);
    EXPECT_FALSE(Preferences::hasKey(keys::zerostart1));
}

TEST(SplashPanel, RetryWaitsOnTheCardWhileOfflineAndStartsOnceTheNetworkIsBack) {
    TestWorld w;
    w.device().setInternetReachability(Reachability::NotReachable);
    StartScene scene(w);
    menus_test::open(w, 0);
    w.step();
    ASSERT_TRUE(scene.noInternet->activeSelf());
    EXPECT_FALSE(scene.stillOffline->activeSelf());
    // Still offline: the card stays up with its note, and nothing is started.
    scene.panel->retry();
    EXPECT_TRUE(scene.noInternet->activeSelf());
    EXPECT_TRUE(scene.stillOffline->activeSelf());
    // Longer than the three-second delay, so a start wrongly begun by retry() would have shown the
    // menu.
    w.advance(5.0f);
    EXPECT_EQ(w->activeSceneName(), "Start");
    EXPECT_FALSE(Preferences::hasKey(keys::zerostart));
    // Online again: the card goes and the start runs as it does with a network from the first.
    w.device().setInternetReachability(Reachability::ViaCarrierDataNetwork);
    scene.panel->retry();
    EXPECT_FALSE(scene.noInternet->activeSelf());
    // The keys are written inside retry() itself, with no step in between.
    EXPECT_EQ(Preferences::getInt(keys::zerostart), 1);
    EXPECT_EQ(Preferences::getInt(keys::zerostart1), 1);
    // A second press while the start is under way starts nothing more: the hub still comes 3 s
    // after the first.
    w.advance(1.0f);
    scene.panel->retry();
    // Now 2.9 s after the first accepted press but only 1.9 s after the second. The last 0.15 s
    // makes 3.05 s, whereas a restarted delay would hold the menu back until 4 s.
    w.advance(1.9f);
    EXPECT_EQ(w->activeSceneName(), "Start");
    w.advance(0.15f);
    EXPECT_EQ(w->activeSceneName(), "Menu");
}
