/*
 * Builds a small car shop, calls its operations directly, and compares what is on screen with what
 * is stored. Ownership, the chosen car and the gold are kept in preferences, so a test that needs
 * a certain starting state writes it before it constructs Shop, whose constructor also runs the
 * first step. An ad reward reaches the shop from outside, by name through RewardDispatch or from a
 * WatchAd button by way of the ad manager, and unlocks whichever car is on show at that moment.
 */
#include "game/garage/CarSelection.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/garage/WatchAd.h"
#include "game/state/CountingFigure.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Preferences;
using engine::Ref;
using game::CarSelection;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The car shop with five cars priced 0, 1000, 2000, 4000, 8000.
struct Shop {
    Ref<CarSelection> shop;
    std::vector<Ref<engine::GameObject>> cars;
    Ref<engine::GameObject> play, buy, next, back, hub, screen, hint;
    Ref<engine::Text> price, cash;

    // The scene is built in one go and then stepped once, so the shop has already chosen and
    // displayed its car when the constructor returns. Preferences written later come too late for
    // that choice.
    explicit Shop(TestWorld& w) {
        w.build([&] {
            hub = w.make("Hub");
            // Hidden at first, so the test of back() can tell that the shop turned it on.
            hub->setActive(false);
            screen = w.make("CarShop");
            for (int k = 0; k < 5; ++k) {
                cars.emplace_back(w.make("Car " + std::to_string(k), screen.get()));
            }
            play = w.make("Play", screen.get());
            buy = w.make("Buy", screen.get());
            next = w.make("Next", screen.get());
            back = w.make("Back", screen.get());
            hint = w.make("Hint", screen.get());
            price = w.make("Price", buy.get())->addComponent<engine::Text>();
            cash = w.make("Cash", screen.get())->addComponent<engine::Text>();
            shop = screen->addComponent<CarSelection>();
            for (const auto& c : cars) {
                shop->cars.push_back(c);
            }
            // Matched to the cars by index, so both lists need the same length and order: car 2
            // costs 2000.
            shop->prices = {0, 1000, 2000, 4000, 8000};
            shop->playbtn = play.get();
            shop->buybtn = buy.get();
            shop->Pricetxt = price.get();
            shop->coins = cash.get();
            shop->NXTBTN = next.get();
            shop->BCKBTN = back.get();
            shop->prv_hide = hint.get();
            shop->mainMenu = hub.get();
            shop->carselection = screen.get();
        });
        w.step();
    }
    /// The one car shown, or -1 when not exactly one is.
    int shown() const {
        // Two cars showing at once also gives -1, so a car left visible after a change fails the
        // test like a missing one.
        int found = -1;
        for (size_t k = 0; k < cars.size(); ++k) {
            if (cars[k]->activeSelf()) {
                if (found >= 0) {
                    return -1;
                }
                found = static_cast<int>(k);
            }
        }
        return found;
    }
};

} // namespace

TEST(CarSelection, OpensOnTheStoredCarOrTheOneBeforeTheLast) {
    struct Case {
        int stored; // -1: missing
        int shown;
        int selectedAfter;
    };
    // "Next then Previous" brings the display up to date, which steps back from the last car.
    for (auto [stored, shown, selectedAfter] :
         {Case{-1, 0, 0}, Case{2, 2, 2}, Case{4, 3, 3}, Case{9, 0, 0}}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        TestWorld w;
        for (int k = 0; k < 5; ++k) {
            // All five cars are owned here, so only the stored number decides which one opens.
            Preferences::setInt(keys::car(k), 1);
        }
        if (stored >= 0) {
            Preferences::setInt(keys::selectedCar, stored);
        }
        Shop s(w);
        // With 4 stored, Next cannot go past the end and Previous then steps to 3, which becomes
        // the stored choice because that car is owned. A stored 9 lies outside the list and falls
        // back to 0.
        EXPECT_EQ(s.shop->i, shown);
        EXPECT_EQ(s.shown(), shown);
        EXPECT_EQ(Preferences::getInt(keys::selectedCar), selectedAfter);
        EXPECT_FALSE(s.hint->activeSelf());
    }
}

TEST(CarSelection, TheArrowsStopAtTheEndsOfTheList) {
    TestWorld w;
    Shop s(w);
    EXPECT_FALSE(s.back->activeSelf());
    EXPECT_TRUE(s.next->activeSelf());
    // Four presses reach the last car; the other two check that the index does not run past it.
    for (int k = 0; k < 6; ++k) {
        s.shop->Next();
    }
    EXPECT_EQ(s.shown(), 4);
    EXPECT_FALSE(s.next->activeSelf());
    EXPECT_TRUE(s.back->activeSelf());
    EXPECT_EQ(s.price->text, "8000");
    s.shop->Previous();
    EXPECT_EQ(s.shown(), 3);
    EXPECT_TRUE(s.next->activeSelf());
}

TEST(CarSelection, AFreshInstallOwnsTheFirstCarOnly) {
    TestWorld w;
    Shop s(w);
    EXPECT_EQ(Preferences::getInt(keys::car(0)), 1);
    EXPECT_FALSE(s.buy->activeSelf());
    EXPECT_TRUE(s.play->activeSelf());
    s.shop->Next();
    EXPECT_TRUE(s.buy->activeSelf());
    EXPECT_FALSE(s.play->activeSelf());
    EXPECT_EQ(s.price->text, "1000");
    // The default of -1 tells a stored 0 apart from a choice that was never written.
    EXPECT_EQ(Preferences::getInt(keys::selectedCar, -1), 0) << "a car not owned is shown, not chosen";
}

TEST(CarSelection, BuyingNeedsTheWholePriceAndChoosesTheCar) {
    struct Case {
        int gold;
        bool bought;
        int goldAfter;
    };
    // Two presses of Next lead to car 2 at 2000: 1999 is one short and changes nothing, 2000 is
    // just enough, and 2600 leaves 600.
    for (auto [gold, bought, goldAfter] :
         {Case{1999, false, 1999}, Case{2000, true, 0}, Case{2600, true, 600}}) {
        SCOPED_TRACE("gold " + std::to_string(gold));
        // A new world for each row keeps the car bought in one row from being owned already in the
        // next.
        TestWorld w;
        Preferences::setInt(keys::GoldAmount, gold);
        Shop s(w);
        s.shop->Next();
        s.shop->Next();
        s.shop->Buy();
        EXPECT_EQ(Preferences::getInt(keys::GoldAmount), goldAfter);
        EXPECT_EQ(Preferences::getInt(keys::car(2)), bought ? 1 : 0);
        EXPECT_EQ(Preferences::getInt(keys::selectedCar), bought ? 2 : 0);
        EXPECT_EQ(s.play->activeSelf(), bought);
        EXPECT_EQ(s.buy->activeSelf(), !bought);
        // The cash counts to the new balance.
        w.advance(game::CountingFigure::kSeconds);
        EXPECT_EQ(s.cash->text, std::to_string(goldAfter));
    }
}

TEST(CarSelection, AnOwnedCarIsNotBoughtTwice) {
    TestWorld w;
    // Plenty for the price of 1000, so a second charge would show as 4000 and not be stopped by a
    // lack of gold.
    Preferences::setInt(keys::GoldAmount, 5000);
    Preferences::setInt(keys::car(1), 1);
    Shop s(w);
    s.shop->Next();
    s.shop->Buy(); // no button offers it, but the operation must not charge again
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 5000);
    EXPECT_TRUE(s.play->activeSelf());
}

TEST(CarSelection, AWatchedCarAdUnlocksTheCarOnShow) {
    TestWorld w;
    Shop s(w);
    s.shop->Next();
    s.shop->Next();
    s.shop->Next();
    // The reward is granted directly, without an ad manager in the scene. No gold was stored
    // either, so the unlock cannot come from a purchase.
    EXPECT_TRUE(game::RewardDispatch::grant("cars"));
    EXPECT_EQ(Preferences::getInt(keys::car(3)), 1);
    EXPECT_EQ(Preferences::getInt(keys::selectedCar), 3);
    EXPECT_TRUE(s.play->activeSelf());
    EXPECT_FALSE(s.buy->activeSelf());
}

TEST(CarSelection, BackReturnsToTheHub) {
    TestWorld w;
    Shop s(w);
    s.shop->back();
    EXPECT_TRUE(s.hub->activeSelf());
    EXPECT_FALSE(s.screen->activeSelf());
}

TEST(WatchAd, TheCarAdButtonAsksForTheCarAdAndCanBeRetired) {
    TestWorld w;
    // Set before the ad manager is created, so the manager finds this memory size from its start.
    w.device().setSystemMemoryMB(1024); // the manager grants at once on this device
    w.make("Ads")->addComponent<game::AdCalls>();
    Shop s(w);
    Ref<engine::GameObject> ad1 = w.make("Ad 1");
    Ref<engine::GameObject> ad2 = w.make("Ad 2");
    auto* watch = w.make("AdButtons")->addComponent<game::WatchAd>();
    watch->double_cash_btn = ad1.get();
    watch->double_cash_btn1 = ad2.get();
    s.shop->Next();
    // Car 1 is on show after one Next. As the reward comes within this call, ownership can be
    // checked without stepping the world.
    watch->watchadColor();
    EXPECT_EQ(Preferences::getInt(keys::car(1)), 1);
    // Despite its name, what is checked here is that it hides both ad buttons.
    watch->rewardCash_unlock_color();
    EXPECT_FALSE(ad1->activeSelf());
    EXPECT_FALSE(ad2->activeSelf());
}
