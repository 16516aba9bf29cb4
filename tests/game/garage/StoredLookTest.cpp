/*
 * Checks how stored choices are read and how they are laid on a model. A car's own key is read
 * first, then the older shared key, then 0 for the stock part. Indexes that do not fit the car
 * fall back to stock parts, and a model without PlayerCustomization is left alone.
 */
#include "game/garage/StoredLook.h"
#include "CustomCarFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

#include <gtest/gtest.h>

using engine::Preferences;
using game::StoredLook;
using garage_test::CustomCar;
using garage_test::kOwnPaint;
using testing_support::TestWorld;

namespace keys = game::keys;

TEST(StoredLook, PerCarChoicesWinAndOlderSharedChoicesStayReadable) {
    struct Case {
        const char* what;
        int shared;   ///< value under the older shared key, -1: missing
        int ownCar;   ///< value under the car's own key, -1: missing
        int expected; ///< what car 5 reads
    };
    // The last case is the subtle one: with 3 shared and 0 for this car the answer is 0. A stored
    // 0 is a real choice, so the fallback must depend on the key being missing, not on its value.
    for (auto [what, shared, ownCar, expected] :
         {Case{"fresh install", -1, -1, 0}, Case{"chosen before per-car keys", 3, -1, 3},
          Case{"chosen for this car", 3, 1, 1}, Case{"this car took the stock part", 3, 0, 0}}) {
        SCOPED_TRACE(what);
        TestWorld w;
        // For -1 nothing is written, so the key is really absent instead of holding -1.
        if (shared >= 0) {
            Preferences::setInt(keys::PlayerColorplayerStats, shared);
            Preferences::setInt(keys::PlayerSpoilerplayerStats, shared);
        }
        if (ownCar >= 0) {
            StoredLook::storeColor(5, ownCar);
            StoredLook::storeSpoiler(5, ownCar);
        }
        EXPECT_EQ(StoredLook::colorOf(5), expected);
        EXPECT_EQ(StoredLook::spoilerOf(5), expected);
        // 4 differs from every expected value, so a choice leaking from car 6 to car 5 would be
        // noticed.
        StoredLook::storeColor(6, 4);
        EXPECT_EQ(StoredLook::colorOf(5), expected) << "another car's choice is its own";
    }
}

TEST(StoredLook, StoredIndexesOutsideTheCarShowItsStockParts) {
    TestWorld w;
    // The fixture has tyre sets and spoilers 0 to 2, so 7 lies past the end and -2 before the
    // start.
    StoredLook::storeTyres(1, 7);
    StoredLook::storeSpoiler(1, -2);
    StoredLook::storeColor(1, 40);
    std::unique_ptr<CustomCar> car;
    w.build([&] { car = std::make_unique<CustomCar>(w, "Paint car 1", 1, true); });
    EXPECT_EQ(car->tyresShown(), "0");
    EXPECT_TRUE(car->ownWheelsShown());
    EXPECT_EQ(car->spoilerShown(), "0");
    EXPECT_EQ(car->paint->color, kOwnPaint);
    EXPECT_TRUE(engine::logContains("tyre set 7 does not exist"));
    EXPECT_TRUE(engine::logContains("colour 40 of car 1 is not in the colour list"));
}

TEST(StoredLook, ApplyingToAModelWithoutCustomizationChangesNothing) {
    TestWorld w;
    auto paint = engine::Material::create("Plain paint", kOwnPaint);
    engine::GameObject* plain = nullptr;
    w.build([&] {
        plain = w.make("Plain car");
        engine::CarModel::standard().build(w.world(), plain, paint);
    });
    // With a colour stored for car 0, an unchanged paint shows that apply really left the model
    // alone.
    StoredLook::storeColor(0, 2);
    EXPECT_FALSE(StoredLook::apply(*plain));
    EXPECT_EQ(paint->color, kOwnPaint);
    // Materials are found by name and the result counts those painted: one of these two names
    // exists, giving 1.
    EXPECT_EQ(StoredLook::paint({"Plain paint", "No such paint"}, StoredLook::kColors[1]), 1);
    EXPECT_EQ(paint->color, StoredLook::kColors[1]);
    // With no parts there is no index to show, which is reported as -1.
    EXPECT_EQ(StoredLook::showOnly({}, 0, "spoiler"), -1);
}
