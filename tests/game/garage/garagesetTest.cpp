/*
 * Runs the stunt showroom through opening, browsing, buying, selecting and test driving, with real
 * preferences and spawned car models. Each step to another car replaces the model and turns both
 * arrows off until a delayed carfunc freezes the new one, so tests call settle() between steps
 * unless the waiting itself is under test. The arrows reach index 9 at most, although the default
 * list has eleven cars. Ownership is stored under ids and the selected car under its list index,
 * which the fixture keeps distinct by starting the ids at 20.
 */
#include "game/garage/garageset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/vehicle/CarController.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::Preferences;
using engine::Ref;
using game::garageset;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The car models the showroom spawns: a body with a controller and its sounds.
const bool kModelsRegistered = [] {
    // Runs once, during static initialization, so the models are known before a showroom spawns
    // one. Twelve names cover the longest list used here, which ends at index 10.
    for (int k = 0; k < 12; ++k) {
        engine::PrefabRegistry::add({"Garage car " + std::to_string(k), [](engine::World& w) {
                                         engine::GameObject* car = w.createObject("Garage car");
                                         car->addComponent<engine::Rigidbody>();
                                         car->addComponent<engine::CarController>();
                                         // The tests look this child up by name to check that the
                                         // showroom has silenced the model.
                                         w.createObject("All Audio Sources", car);
                                         return car;
                                     }});
    }
    return true;
}();

/// Car ids differ from the list positions: the car at index k has id 20 + k.
int idAt(int index) {
    return 20 + index;
}

/// The stunt showroom with `count` cars; car 0 is owned by the scene, every car costs 1000.
struct Garage {
    Ref<garageset> garage;
    Ref<engine::GameObject> limo, notEnough, loading, point, normalFrame, specialFrame;
    Ref<engine::GameObject> play, buy, testDrive, priceFrame;
    Ref<engine::Text> caption, price;
    Ref<engine::Button> next, prev;

    // By default there are eleven cars, so the last, at index 10, lies one past the arrows' limit.
    // Other counts test short and empty lists.
    explicit Garage(TestWorld& w, int count = 11) {
        w.build([&] {
            engine::GameObject* root = w.make("Garage");
            engine::GameObject* frames = w.make("Caption", root);
            normalFrame = w.make("Frame", frames);
            specialFrame = w.make("Special frame", frames);
            caption = w.make("Name", frames)->addComponent<engine::Text>();
            limo = w.make("Limo", root);
            notEnough = w.make("NotEnough", root);
            // The notice and the loading screen start hidden, so finding either active means that
            // the showroom turned it on.
            notEnough->setActive(false);
            loading = w.make("Loading", root);
            loading->setActive(false);
            point = w.make("Point", root);
            // Away from the origin, so that a model spawned without regard to the point would be
            // noticed.
            point->transform().setPosition({3.0f, 0.5f, -2.0f});
            play = w.make("Play", root);
            buy = w.make("Buy", root);
            testDrive = w.make("TestDrive", root);
            priceFrame = w.make("PriceFrame", root);
            price = w.make("Price", priceFrame.get())->addComponent<engine::Text>();
            next = w.make("Next", root)->addComponent<engine::Button>();
            prev = w.make("Prev", root)->addComponent<engine::Button>();
            garage = root->addComponent<garageset>();
            garage->limotext = limo;
            garage->carname = caption;
            garage->notenough = notEnough;
            garage->button1 = next;
            garage->prebutton = prev;
            garage->LoadingScreen = loading;
            garage->Point = point;
            game::Selection_Elements11& e = garage->Selection_UI;
            e.NextScene = "VT_LevelSelection";
            e.PlayBtn = play;
            e.BuyButton = buy;
            e.testdrive = testDrive;
            e.playerPrice = price;
            e.priceObject = priceFrame;
            for (int k = 0; k < count; ++k) {
                game::PlayerAttributes11 car;
                car.playerID = idAt(k);
                // Has to match a registered prefab name. The number also appears in the captions,
                // though the spawned object is named just "Garage car".
                car.PlayerObject = "Garage car " + std::to_string(k);
                car.CoinsPrice = 1000;
                // Half of the bar's range: the grip bar settles at 0.5.
                car.Grip = 50;
                garage->Players.push_back(car);
            }
        });
        w.step();
    }
    /// Lets the pending carfunc run.
    void settle(TestWorld& w) { w.advance(1.1f); }
    bool nextLive() const { return next->interactable; }
    bool prevLive() const { return prev->interactable; }
};

// Takes list indexes and writes the keys by id: own({4}) marks id 24. Call it before building a
// Garage when the opening car should depend on it.
void own(std::initializer_list<int> indexes) {
    for (int k : indexes) {
        Preferences::setString(keys::UnlockedPlayer(idAt(k)), keys::Purchased);
    }
}

} // namespace

// With cars 2 and 5 owned the showroom opens on 5, and with none on car 0, which the scene owns.
// At 9 and 10 the next arrow stays off even after the model has settled.
TEST(garageset, OpensOnTheHighestOwnedCar) {
    struct Case {
        std::set<int> owned;
        int opens;
        bool nextLive, prevLive;
    };
    const Case cases[] = {
        {{}, 0, true, false},
        {{2, 5}, 5, true, true},
        {{9}, 9, false, true},
        {{10}, 10, false, true}, // past the arrows' last car: next stays off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        TestWorld w;
        for (int k : c.owned) {
            // Written before the showroom starts, because that is when it picks its car.
            own({k});
        }
        Garage g(w);
        EXPECT_EQ(g.garage->currentcar, c.opens);
        EXPECT_FALSE(g.nextLive()); // both arrows wait for the model to settle
        EXPECT_FALSE(g.prevLive());
        g.settle(w);
        EXPECT_EQ(g.nextLive(), c.nextLive);
        EXPECT_EQ(g.prevLive(), c.prevLive);
    }
}

// Walks up from 0 to 9 and back down, then calls each operation once more at its end. The limit
// lies in the operations themselves and not just in the buttons being disabled.
TEST(garageset, TheArrowsWalkTheListAndNeverStepPastCarNine) {
    TestWorld w;
    Garage g(w);
    g.settle(w);
    for (int k = 1; k <= 9; ++k) {
        g.garage->nextcar();
        EXPECT_EQ(g.garage->currentcar, k);
        // Without this wait the next step would be ignored.
        g.settle(w);
    }
    EXPECT_FALSE(g.nextLive());
    EXPECT_TRUE(g.prevLive());
    g.garage->nextcar(); // called without the button: still no step
    EXPECT_EQ(g.garage->currentcar, 9);
    for (int k = 8; k >= 0; --k) {
        g.garage->previouscar();
        EXPECT_EQ(g.garage->currentcar, k);
        g.settle(w);
    }
    EXPECT_TRUE(g.nextLive());
    EXPECT_FALSE(g.prevLive());
    g.garage->previouscar();
    EXPECT_EQ(g.garage->currentcar, 0);
}

// Car 10 can be shown by opening on it, but not by browsing. Previous leads from 10 to 9, where
// the next arrow stays off, so the arrows offer no way back.
TEST(garageset, OpenedOnCarTenTheArrowsStayInsideTheList) {
    TestWorld w;
    own({10});
    Garage g(w);
    g.settle(w);
    g.garage->nextcar();
    EXPECT_EQ(g.garage->currentcar, 10);
    g.garage->previouscar();
    EXPECT_EQ(g.garage->currentcar, 9);
    g.settle(w);
    EXPECT_FALSE(g.nextLive());
    EXPECT_TRUE(g.prevLive());
}

// The arrows end at index 9 or at the last car, whichever comes first. With three cars that is
// index 2.
TEST(garageset, AShortListEndsTheArrowsAtItsLastCar) {
    TestWorld w;
    Garage g(w, 3);
    g.settle(w);
    g.garage->nextcar();
    g.settle(w);
    g.garage->nextcar();
    g.settle(w);
    EXPECT_EQ(g.garage->currentcar, 2);
    EXPECT_FALSE(g.nextLive());
    g.garage->nextcar();
    EXPECT_EQ(g.garage->currentcar, 2);
}

TEST(garageset, AStepWaitsForTheModelOnShowToSettle) {
    TestWorld w;
    Garage g(w);
    g.settle(w);
    g.garage->nextcar();
    // The early call is dropped, not queued: the index stays at 1 after the wait as well.
    g.garage->nextcar(); // before carfunc
    EXPECT_EQ(g.garage->currentcar, 1);
    w.advance(0.5f);
    // At 0.5 s the arrows still wait; the next check comes at 0.7 s in total.
    EXPECT_FALSE(g.nextLive());
    w.advance(0.2f); // past 0.6 s
    EXPECT_TRUE(g.nextLive());
}

TEST(garageset, EachStepReplacesTheModelWithAFrozenSilentCopyAtThePoint) {
    TestWorld w;
    Garage g(w);
    // The Ref is kept so the test can see it turn empty once the model has been destroyed.
    Ref<engine::GameObject> first = g.garage->currentcar1;
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->transform().position().x, 3.0f, 1e-4f);
    EXPECT_FALSE(first->getComponent<engine::CarController>()->canControl);
    EXPECT_FALSE(first->findChild("All Audio Sources")->activeSelf());
    // Control and sound are off from the start, but the body stays under physics until carfunc
    // makes it kinematic.
    EXPECT_FALSE(first->getComponent<engine::Rigidbody>()->isKinematic());
    g.settle(w);
    EXPECT_TRUE(first->getComponent<engine::Rigidbody>()->isKinematic());
    g.garage->nextcar();
    // Runs a frame before checking that the old model is gone.
    w.step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(g.garage->currentcar1);
}

// Hiding must leave no model behind and no pending work that could bring one back. Showing it
// again spawns the car at the index kept before, with the same wait for the arrows.
TEST(garageset, HiddenTheShowroomTakesItsModelAwayAndShownBringsTheSameCarBack) {
    TestWorld w;
    Garage g(w);
    g.settle(w);
    g.garage->nextcar();
    g.garage->nextcar(); // waits: the first step has not settled
    Ref<engine::GameObject> before = g.garage->currentcar1;
    ASSERT_TRUE(before);
    // Leaving for another screen mid-step.
    g.garage->gameObject().setActive(false);
    w.step();
    EXPECT_FALSE(before);
    EXPECT_FALSE(g.garage->currentcar1);
    EXPECT_EQ(w->findObjectsOfType<engine::CarController>(true).size(), 0u);
    // Passes the moment at which the interrupted step would have settled, while the showroom is
    // still hidden.
    w.advance(1.1f);

    g.garage->gameObject().setActive(true);
    w.step();
    ASSERT_TRUE(g.garage->currentcar1);
    EXPECT_EQ(g.garage->currentcar, 1);
    EXPECT_NEAR(g.garage->currentcar1->transform().position().x, 3.0f, 1e-4f);
    // Exactly one model: reopening must not spawn a second beside it.
    EXPECT_EQ(w->findObjectsOfType<engine::CarController>(true).size(), 1u);
    EXPECT_FALSE(g.nextLive()) << "the arrows wait for the model to settle again";
    g.settle(w);
    EXPECT_TRUE(g.nextLive());
    EXPECT_TRUE(g.prevLive());
}

// Car 10 has its own caption and frame, and its limo text shows only while it is not owned. The
// other rows differ by ownership alone: a car for sale shows buy, price and test drive, an owned
// one shows play.
TEST(garageset, CaptionsAndPriceFollowTheCarOnShow) {
    struct Case {
        int car;
        bool owned;
        const char* caption;
        bool limo, special, buy, play, testDrive, price;
    };
    const Case cases[] = {
        {0, true, "Rolls Royce\nGarage car 0", false, false, false, true, false, false},
        {3, false, "Rolls Royce\nGarage car 3", false, false, true, false, true, true},
        {3, true, "Rolls Royce\nGarage car 3", false, false, false, true, false, false},
        {10, false, "Cadillac DTS\n Sedan 2009 ", true, true, true, false, true, true},
        {10, true, "Cadillac DTS\n Sedan 2009 ", false, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the trace: car 3 not owned gives 30, car 10 owned
        // gives 101.
        SCOPED_TRACE(c.car * 10 + c.owned);
        TestWorld w;
        Garage g(w);
        if (c.owned) {
            // Marked after the showroom has started, so GetPlayerInfo() has to read ownership anew
            // on each call.
            own({c.car});
        }
        // Setting the index directly skips the spawn and the wait; only the captions and buttons
        // are under test.
        g.garage->currentcar = c.car;
        g.garage->GetPlayerInfo();
        EXPECT_EQ(g.caption->text, c.caption);
        EXPECT_EQ(g.limo->activeSelf(), c.limo);
        EXPECT_EQ(g.specialFrame->activeSelf(), c.special);
        EXPECT_EQ(g.normalFrame->activeSelf(), !c.special);
        EXPECT_EQ(g.buy->activeSelf(), c.buy);
        EXPECT_EQ(g.play->activeSelf(), c.play);
        EXPECT_EQ(g.testDrive->activeSelf(), c.testDrive);
        EXPECT_EQ(g.price->gameObject().activeSelf(), c.price);
        EXPECT_EQ(g.priceFrame->activeSelf(), !c.owned && c.car != 0);
        if (c.price) {
            EXPECT_EQ(g.price->text, "Price: 1000");
        }
    }
}

// 900 coins against a price of 1000. The refusal vibrates the device once and leaves balance and
// ownership as they were.
TEST(garageset, BuyingWithTooFewCoinsShowsTheNoticeForAMomentAndChangesNothing) {
    TestWorld w;
    Preferences::setInt(keys::coins, 900);
    Garage g(w);
    g.settle(w);
    g.garage->nextcar();
    g.garage->buycoins();
    EXPECT_TRUE(g.notEnough->activeSelf());
    EXPECT_EQ(w.device().vibrateCount(), 1);
    EXPECT_EQ(Preferences::getInt(keys::coins), 900);
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(idAt(1))), "");
    // The notice is still up after 1.4 s and gone at 1.6 s in total, so its delay lies between the
    // two.
    w.advance(1.4f);
    EXPECT_TRUE(g.notEnough->activeSelf());
    w.advance(0.2f);
    EXPECT_FALSE(g.notEnough->activeSelf());
}

TEST(garageset, BuyingWithEnoughCoinsOwnsTheCarOnceAndShowsPlay) {
    TestWorld w;
    // Exactly the price: the purchase must go through and leave 0.
    Preferences::setInt(keys::coins, 1000);
    Garage g(w);
    g.settle(w);
    g.garage->nextcar();
    g.garage->buycoins();
    EXPECT_EQ(Preferences::getInt(keys::coins), 0);
    EXPECT_EQ(Preferences::getString(keys::UnlockedPlayer(idAt(1))), keys::Purchased);
    EXPECT_TRUE(g.play->activeSelf());
    EXPECT_FALSE(g.buy->activeSelf());
    // Refilled so that a second purchase could be paid for; only the ownership check can keep the
    // 5000 intact.
    Preferences::setInt(keys::coins, 5000);
    g.garage->buycoins(); // owned: no longer for sale
    EXPECT_EQ(Preferences::getInt(keys::coins), 5000);
    g.garage->previouscar(); // the first car is not for sale unless the scene says so
    g.garage->buycoins();
    EXPECT_EQ(Preferences::getInt(keys::coins), 5000);
}

TEST(garageset, SelectingStoresTheCarInCarnumAndHandsTheNextSceneOver) {
    TestWorld w;
    // Makes the showroom open on car 4. Its id is 24, so the 4 expected in carnum is the index.
    own({4});
    Garage g(w);
    g.garage->CarSelection1();
    EXPECT_EQ(Preferences::getInt(keys::carnum), 4);
    // The scene name comes from the fixture's Selection_UI, and LoadScene keeps it for the loading
    // screen.
    EXPECT_EQ(game::LoadScene::SceneName, "VT_LevelSelection");
    EXPECT_TRUE(g.loading->activeSelf());
}

// The player's own car 1 moves from carnum to precar, and carnum takes the car being tried, here
// 4.
TEST(garageset, AWatchedTestDriveRemembersThePlayersCarOnce) {
    TestWorld w;
    w.device().setSystemMemoryMB(1024); // the manager grants at once on this device
    w.make("Ads")->addComponent<game::AdCalls>();
    Preferences::setInt(keys::carnum, 1);
    own({4});
    Garage g(w);
    g.garage->testdrive();
    EXPECT_EQ(Preferences::getInt(keys::precar), 1);
    EXPECT_EQ(Preferences::getInt(keys::carnum), 4);
    EXPECT_EQ(Preferences::getInt(keys::modes), 4);
    EXPECT_EQ(game::LoadScene::SceneName, "VT_Gameplay");
    EXPECT_TRUE(g.loading->activeSelf());
    // By now carnum holds 4. Copying it again would overwrite precar and lose the player's real
    // car, so the second grant has to leave precar at 1.
    EXPECT_TRUE(game::RewardDispatch::grant("test_drive")); // a second grant before the scene changes
    EXPECT_EQ(Preferences::getInt(keys::precar), 1);
}

// The first showroom finds no startgame value, sets precar from 6 to 0 and writes 3 to startgame.
// The second one finds that mark and leaves the new 6 alone.
TEST(garageset, TheFirstVisitResetsTheReturnCarOnlyOnce) {
    TestWorld w;
    Preferences::setInt(keys::precar, 6);
    {
        Garage g(w);
        EXPECT_EQ(Preferences::getInt(keys::precar), 0);
        EXPECT_EQ(Preferences::getInt(keys::startgame), 3);
    }
    Preferences::setInt(keys::precar, 6);
    Garage again(w);
    EXPECT_EQ(Preferences::getInt(keys::precar), 6);
}

TEST(garageset, BarsEaseTowardTheCarOnShow) {
    TestWorld w;
    Garage g(w);
    auto* grip = w.make("GripBar")->addComponent<engine::Image>();
    // Attached after the showroom has started: the bar is used from the next frame on.
    g.garage->Selection_UI.Grip_Bar = grip;
    // Ninety frames are enough for the easing to come within the tolerance of 50 / 100 = 0.5.
    w.step(90);
    EXPECT_NEAR(grip->fillAmount(), 0.5f, 1e-3f);
}

// Opening, stepping, buying and refreshing the captions all have to cope with a list that has no
// current car. No model is spawned, and the next arrow stays off even after the wait.
TEST(garageset, AnEmptyListShowsNothingAndNoArrowActs) {
    TestWorld w;
    Garage none(w, 0);
    none.settle(w);
    none.garage->nextcar();
    none.garage->buycoins();
    none.garage->GetPlayerInfo();
    EXPECT_FALSE(none.garage->currentcar1);
    EXPECT_FALSE(none.nextLive());
}
