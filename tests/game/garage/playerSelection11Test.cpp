/*
 * Drives a car selection screen through buying, playing, browsing and the ad reward, and checks
 * what it shows and stores. A test opens the screen on a chosen car through openOn, calls the
 * screen's own methods, then reads the fixture's ui objects and the saved preferences. In the
 * purchase test the wallet is stored before the screen opens, and the later checks depend on the
 * order in which the cars are visited.
 */
#include "game/garage/playerSelection11.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/state/Keys.h"
#include "support/ShowroomFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Preferences;
using game::playerSelection11;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

using Screen = showroom_test::Showroom<playerSelection11>;

// The hook keeps its own copy of car, so it stays valid after this call returns.
std::function<void(playerSelection11&)> openOn(int car) {
    return [car](playerSelection11& s) { s.current = car; };
}

} // namespace

TEST(playerSelection11, OnlyACashPriceHasABuyButton) {
    struct Case {
        int car;
        bool buy;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.car);
        TestWorld w;
        Screen s(w, openOn(c.car));
        EXPECT_EQ(s.shown(), c.car);
        EXPECT_EQ(s.ui.buy->activeSelf(), c.buy);
        EXPECT_FALSE(s.ui.gems->activeSelf());
        EXPECT_FALSE(s.ui.video->activeSelf());
        EXPECT_FALSE(s.ui.play->activeSelf());
        EXPECT_TRUE(s.ui.customize->activeSelf()); // this screen has no customization entry
    }
}

TEST(playerSelection11, BuyingPaysCashOrGemsAndAskingForAnAdUnlocksTheAdCar) {
    TestWorld w;
    w.device().setSystemMemoryMB(1024); // the manager grants at once on this device
    w.make("Ads")->addComponent<game::AdCalls>();
    // 999 coins fall short of car 1's price, so that purchase must leave both its lock and the
    // coins alone.
    Preferences::setInt(keys::coins, 999);
    Preferences::setInt(keys::gems, 60);
    Screen s(w, openOn(1));
    s.screen->buyPlayer();
    EXPECT_TRUE(s.screen->Players[1].Locked);
    EXPECT_EQ(Preferences::getInt(keys::coins), 999);
    s.screen->Next();
    s.screen->buyPlayer();
    EXPECT_FALSE(s.screen->Players[2].Locked);
    // Car 2 costs 50 gems: 60 - 50 leaves 10.
    EXPECT_EQ(Preferences::getInt(keys::gems), 10);
    EXPECT_TRUE(s.ui.play->activeSelf());
    s.screen->Next();
    s.screen->buyPlayer();
    // Ownership is stored under a number other than the screen's index: index 3 goes with 9 here,
    // and index 2 with 7 in the reward test.
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(9)), keys::Purchased);
    EXPECT_EQ(Preferences::getInt(keys::coins), 999);
    EXPECT_EQ(Preferences::getInt(keys::gems), 10);
}

TEST(playerSelection11, PlayingStoresTheCarInBothKeysAndLeavesTheSceneToTheLoadingScreen) {
    TestWorld w;
    Screen s(w, openOn(3));
    s.screen->PlayLevel();
    EXPECT_EQ(Preferences::getInt(keys::selectedPlayer), 3);
    EXPECT_EQ(Preferences::getInt(keys::carnum), 3);
    EXPECT_TRUE(s.ui.loading->activeSelf());
    w.step(2);
    EXPECT_TRUE(s.screen); // no scene change of its own
}

TEST(playerSelection11, BackShowsTheLoadingScreenAndBrowsingStopsAtTheEnds) {
    TestWorld w;
    Screen s(w, openOn(3));
    // Car 3 is the last one, so Next must leave current alone.
    s.screen->Next();
    EXPECT_EQ(s.screen->current, 3);
    EXPECT_FALSE(s.ui.next->activeSelf());
    s.screen->Previous();
    EXPECT_EQ(s.shown(), 2);
    s.screen->BackBtn();
    EXPECT_TRUE(s.ui.loading->activeSelf());
}

TEST(playerSelection11, TheAdRewardReachesThisScreenWhenItIsTheNewest) {
    TestWorld w;
    Screen s(w, openOn(2));
    EXPECT_EQ(playerSelection11::instance.get(), s.screen.get());
    EXPECT_TRUE(game::RewardDispatch::grant("buyWithWatchVideo"));
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(7)), keys::Purchased);
    EXPECT_TRUE(s.ui.play->activeSelf());
}

TEST(playerSelection11, BarsEaseTowardTheCarOnShow) {
    TestWorld w;
    Screen s(w, openOn(3)); // speed 70
    // One easing step has run, covering 0.3 of the way from a full bar to 70 / 100: 1.0 - 0.3 *
    // 0.3 = 0.91.
    EXPECT_NEAR(s.ui.speed->fillAmount(), 1.0f + (0.7f - 1.0f) * 0.3f, 1e-4f);
    w->setTimeScale(0.0f); // frozen time freezes the bars
    const float held = s.ui.speed->fillAmount();
    w.step(10);
    EXPECT_FLOAT_EQ(s.ui.speed->fillAmount(), held);
}
