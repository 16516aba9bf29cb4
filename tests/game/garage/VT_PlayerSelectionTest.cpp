/*
 * Checks the car selection screen against a fixture list of four cars: the first is owned from the
 * start, the others cost coins, gems or a watched ad. A setup callable changes the screen before
 * it starts, so a test can open it on a given car or with other settings. The tests then call the
 * operations behind the buttons and read the result from the buttons, the lock flags and the
 * preferences. Ownership is kept under a car's id and the chosen car under its list index, and
 * several tests exist to keep the two apart.
 */
#include "game/garage/VT_PlayerSelection.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "support/ShowroomFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Preferences;
using game::VT_PlayerSelection;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

using Screen = showroom_test::Showroom<VT_PlayerSelection>;

// The car is captured by value, so the callable remains valid after this function has returned.
std::function<void(VT_PlayerSelection&)> openOn(int car) {
    return [car](VT_PlayerSelection& s) { s.current = car; };
}

} // namespace

// The car at index 1 has id 3 and the one at index 2 has id 7. The record for id 1 therefore
// belongs to no car, and index 2 has to stay locked.
TEST(VT_PlayerSelection, OwnershipFollowsTheCarsIdNotItsPlace) {
    TestWorld w;
    Preferences::setString(keys::UnlockedPlayer(1), keys::Purchased); // id 1 is no car of this list
    Preferences::setString(keys::UnlockedPlayer(3), keys::Purchased); // the car at index 1
    Screen s(w, openOn(1));
    EXPECT_EQ(s.shown(), 1);
    EXPECT_FALSE(s.screen->Players[1].Locked);
    EXPECT_TRUE(s.screen->Players[2].Locked);
    EXPECT_TRUE(s.ui.play->activeSelf());
    EXPECT_FALSE(s.ui.buy->activeSelf());
    EXPECT_FALSE(s.ui.priceFrame->activeSelf());
}

// Just one of the three purchase buttons is on for a locked car: coins for car 1, gems for car 2,
// an ad for car 3. The play button stays off for all of them.
TEST(VT_PlayerSelection, ALockedCarShowsTheButtonOfItsPrice) {
    struct Case {
        int car;
        bool buy, gems, video;
        const char* price;
    };
    const Case cases[] = {
        {1, true, false, false, "1000"},
        {2, false, true, false, "50"},
        {3, false, false, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        TestWorld w;
        Screen s(w, openOn(c.car));
        EXPECT_EQ(s.shown(), c.car);
        EXPECT_EQ(s.ui.buy->activeSelf(), c.buy);
        EXPECT_EQ(s.ui.gems->activeSelf(), c.gems);
        EXPECT_EQ(s.ui.video->activeSelf(), c.video);
        EXPECT_EQ(s.ui.price->text, c.price);
        EXPECT_FALSE(s.ui.play->activeSelf());
        EXPECT_TRUE(s.ui.priceFrame->activeSelf());
    }
}

// Each currency is tried just below the price and exactly at it: 900 and 1000 coins for car 1, 49
// and 50 gems for car 2. The short rows hold plenty of the other currency, which must not be used
// instead.
TEST(VT_PlayerSelection, BuyingPaysInTheCarsCurrencyOnlyWhenItCovers) {
    struct Case {
        const char* what;
        int car, coins, gems;
        bool owned;
        int coinsAfter, gemsAfter;
    };
    const Case cases[] = {
        {"cash short by 100", 1, 900, 5000, false, 900, 5000},
        {"cash exact", 1, 1000, 0, true, 0, 0},
        {"gems short, cash plenty", 2, 5000, 49, false, 5000, 49},
        {"gems exact", 2, 0, 50, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        // Both balances are written before the screen opens, so it starts out with them.
        Preferences::setInt(keys::coins, c.coins);
        Preferences::setInt(keys::gems, c.gems);
        Screen s(w, openOn(c.car));
        s.screen->buyPlayer();
        // The key is built from playerID, not from the index c.car: for car 2 it is the key of id
        // 7.
        EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(s.screen->Players[c.car].playerID)) ==
                      keys::Purchased,
                  c.owned);
        EXPECT_EQ(s.screen->Players[c.car].Locked, !c.owned);
        EXPECT_EQ(s.ui.play->activeSelf(), c.owned);
        EXPECT_EQ(Preferences::getInt(keys::coins), c.coinsAfter);
        EXPECT_EQ(Preferences::getInt(keys::gems), c.gemsAfter);
    }
}

// The 5000 coins would cover the price of 1000, so only the ownership check can be what keeps the
// balance unchanged.
TEST(VT_PlayerSelection, AnOwnedCarIsNeverChargedAgain) {
    TestWorld w;
    Preferences::setInt(keys::coins, 5000);
    Preferences::setString(keys::UnlockedPlayer(3), keys::Purchased);
    Screen s(w, openOn(1));
    s.screen->buyPlayer(); // no button offers it, but the operation is open
    EXPECT_EQ(Preferences::getInt(keys::coins), 5000);
}

TEST(VT_PlayerSelection, AnAdCarIsUnlockedByAWatchedAdAndNotWithoutTheAdManager) {
    {
        TestWorld w;
        Screen s(w, openOn(3));
        s.screen->buyPlayer(); // no ad manager: nothing
        EXPECT_TRUE(s.screen->Players[3].Locked);
        // Id 9 belongs to the car at index 3.
        EXPECT_NE(Preferences::getString(keys::UnlockedPlayer(9)), keys::Purchased);
    }
    {
        TestWorld w;
        w.device().setSystemMemoryMB(1024); // the manager grants at once on this device
        w.make("Ads")->addComponent<game::AdCalls>();
        Screen s(w, openOn(3));
        s.screen->buyPlayer();
        // The grant arrives inside buyPlayer(), so the result can be read without running a frame.
        EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(9)), keys::Purchased);
        EXPECT_TRUE(s.ui.play->activeSelf());
        EXPECT_FALSE(s.ui.video->activeSelf());
        // The ad is the whole payment; the balance is neither charged nor credited.
        EXPECT_EQ(Preferences::getInt(keys::coins), 0);
    }
}

// The list has indexes 0 to 3. Previous is off only at 0 and next only at 3, and calling either
// operation at its end leaves the index alone.
TEST(VT_PlayerSelection, BrowsingStepsThroughTheListAndTheArrowsStopAtItsEnds) {
    TestWorld w;
    Screen s(w);
    EXPECT_EQ(s.shown(), 0);
    EXPECT_FALSE(s.ui.prev->activeSelf());
    EXPECT_TRUE(s.ui.next->activeSelf());
    s.screen->Previous(); // already at the first car
    EXPECT_EQ(s.screen->current, 0);
    for (int k = 1; k <= 3; ++k) {
        s.screen->Next();
        EXPECT_EQ(s.screen->current, k);
        EXPECT_EQ(s.shown(), k);
        EXPECT_TRUE(s.ui.prev->activeSelf());
    }
    EXPECT_FALSE(s.ui.next->activeSelf());
    s.screen->Next(); // already at the last car
    EXPECT_EQ(s.screen->current, 3);
    s.screen->Previous();
    EXPECT_EQ(s.shown(), 2);
    EXPECT_TRUE(s.ui.next->activeSelf());
}

// The index is clamped into the list, 7 to 3 and -2 to 0. The corrected value is written back to
// current, so later steps start from a valid car.
TEST(VT_PlayerSelection, ACarIndexOutsideTheListShowsTheNearestEnd) {
    struct Case {
        int current, shown;
    };
    for (const Case c : {Case{7, 3}, Case{-2, 0}}) {
        SCOPED_TRACE(c.current);
        TestWorld w;
        Screen s(w, openOn(c.current));
        EXPECT_EQ(s.screen->current, c.shown);
        EXPECT_EQ(s.shown(), c.shown);
    }
}

// With no cars, each operation has to return without touching the list, and playing still stores a
// usable index.
TEST(VT_PlayerSelection, AnEmptyListShowsNothingAndPlaysCarZero) {
    TestWorld w;
    Screen s(w, [](VT_PlayerSelection& v) { v.Players.clear(); });
    s.screen->Next();
    s.screen->buyPlayer();
    s.screen->buyWithWatchVideo();
    s.screen->PlayLevel();
    w.step(2);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Preferences::getInt(keys::carnum, -1), 0);
}

TEST(VT_PlayerSelection, PlayingStoresTheCarForTheDrivingSceneAndShowsTheLoadingScreen) {
    TestWorld w;
    // An older choice, which playing has to overwrite.
    Preferences::setInt(keys::carnum, 5);
    // Id 7 is the car at index 2. The checks below expect 2, so the driving scene is handed the
    // index and not the id.
    Preferences::setString(keys::UnlockedPlayer(7), keys::Purchased);
    Screen s(w, [](VT_PlayerSelection& v) {
        v.current = 2;
        v.NextScene = "NoSuchScene";
    });
    s.screen->PlayLevel();
    EXPECT_EQ(game::VT_SaveData::Instance().finalPlayer(), 2);
    EXPECT_EQ(Preferences::getInt(keys::selectedPlayer), 2);
    EXPECT_EQ(Preferences::getInt(keys::carnum), 2);
    EXPECT_TRUE(s.ui.loading->activeSelf());
    w.step(2); // a scene that cannot load leaves the screen as it is
    EXPECT_TRUE(s.screen);
}

// The entry is shown for car 0, which is owned, and hidden for car 1, which is locked. Opening it
// runs the onCustomization transition.
TEST(VT_PlayerSelection, TheCustomizationEntryFollowsOwnershipAndOpensItsScreen) {
    TestWorld w;
    engine::Ref<engine::GameObject> panel = w.make("Customization");
    panel->setActive(false);
    Screen s(w, [&](VT_PlayerSelection& v) {
        v.ifCustomization = true;
        v.onCustomization.show.push_back(panel);
        // The selection screen hides its own object as part of the transition.
        v.onCustomization.hide.push_back(engine::Ref<engine::GameObject>(&v.gameObject()));
    });
    EXPECT_TRUE(s.ui.customize->activeSelf()); // car 0 is owned
    s.screen->Next();
    EXPECT_FALSE(s.ui.customize->activeSelf());
    s.screen->Previous();
    // Set by hand, so that the last check sees the call turn it off.
    s.screen->defaultPosition = true;
    s.screen->cutmizationActive();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(s.screen->gameObject().activeSelf());
    EXPECT_FALSE(s.screen->defaultPosition) << "the customization screen's views move the camera now";
}

// Car 1 is locked, and with ifCustomization set its button would be hidden as in the test above.
// Without the setting the screen does not touch the button.
TEST(VT_PlayerSelection, WithoutACustomizationEntryItsButtonIsLeftAlone) {
    TestWorld w;
    Screen s(w, openOn(1));
    EXPECT_TRUE(s.ui.customize->activeSelf());
}

TEST(VT_PlayerSelection, BarsEaseTowardTheCarOnShowAndTheCameraTowardItsRest) {
    TestWorld w;
    engine::Ref<engine::GameObject> camera = w.make("Camera");
    engine::Ref<engine::GameObject> rest = w.make("Rest");
    rest->transform().setPosition({10.0f, 0.0f, 0.0f});
    Screen s(w, [&](VT_PlayerSelection& v) {
        v.mainCamera = camera;
        v.cameraDefaultPosition = rest;
        v.defaultPosition = true;
    });
    // One frame from a full bar toward 40 %: 1 + (0.4 - 1) * 0.3.
    EXPECT_NEAR(s.ui.speed->fillAmount(), 0.82f, 1e-4f);
    // The camera covers half of the distance in the same frame: from 0 toward 10 gives 5.
    EXPECT_NEAR(camera->transform().position().x, 5.0f, 1e-4f);
    // Easing only ever closes a share of what remains, hence the many frames and the tolerance
    // instead of an exact match.
    w.step(60);
    EXPECT_NEAR(s.ui.speed->fillAmount(), 0.40f, 1e-3f);
    EXPECT_NEAR(s.ui.handling->fillAmount(), 0.30f, 1e-3f);
    EXPECT_NEAR(s.ui.acceleration->fillAmount(), 0.70f, 1e-3f);
    EXPECT_NEAR(camera->transform().position().x, 10.0f, 1e-3f);
}

// Time and sound are stopped first, as a paused scene would leave them, so the screen has
// something to undo.
TEST(VT_PlayerSelection, StartingPutsTimeAndSoundBackOn) {
    TestWorld w;
    w->setTimeScale(0.0f);
    engine::AudioListener::setPause(true);
    Screen s(w);
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// Two screens are alive at once and the reward has to pick one. The second is on car 2, id 7, so
// that car is unlocked and the first screen's car, id 3, is not.
TEST(VT_PlayerSelection, TheAdRewardReachesTheNewestScreen) {
    TestWorld w;
    Screen first(w, openOn(1));
    Screen second(w, openOn(2));
    EXPECT_EQ(VT_PlayerSelection::instance.get(), second.screen.get());
    EXPECT_TRUE(game::RewardDispatch::grant("buyWithWatchVideo"));
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(7)), keys::Purchased);
    EXPECT_NE(Preferences::getString(keys::UnlockedPlayer(3)), keys::Purchased);
    w->destroy(&second.screen->gameObject());
    w.step();
    // The first screen still exists, but the grant must not fall back to it: it is refused and id
    // 3 stays locked.
    EXPECT_FALSE(game::RewardDispatch::grant("buyWithWatchVideo")); // the screen that asked is gone
    EXPECT_NE(Preferences::getString(keys::UnlockedPlayer(3)), keys::Purchased);
}
