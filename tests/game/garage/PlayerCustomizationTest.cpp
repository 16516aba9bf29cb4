/*
 * Follows a car's tyres, spoiler and colour from the stored choice to the visible model. The
 * garage screen or PlayerCustomization stores a choice under the car's id, and a CustomCar built
 * later with the same id shows it. Choices are therefore stored before the car is built, and the
 * look is in place when the build scope ends. The gamePlay flag decides whether the TyreManager
 * also brings back the car's own wheels.
 */
#include "game/garage/PlayerCustomization.h"
#include "CustomCarFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/StoredLook.h"
#include "game/garage/VT_Customization.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <gtest/gtest.h>

using engine::Preferences;
using game::StoredLook;
using garage_test::CustomCar;
using garage_test::kOwnPaint;
using testing_support::TestWorld;

namespace keys = game::keys;

TEST(PlayerCustomization, BoughtLookShowsInTheDrivingSceneAfterARestart) {
    TestWorld w;
    {
        // The garage, one car (id 7) on show through the last-created customization.
        std::unique_ptr<CustomCar> car;
        engine::Ref<game::VT_Customization> screen;
        // The three purchases below cost exactly these 300 coins together, so the final balance of
        // 0 shows that they were paid for.
        game::VT_SaveData::Instance().setCoins(300);
        w.build([&] {
            car = std::make_unique<CustomCar>(w, "Paint car 7", 7, false);
            screen = w.make("Customization")->addComponent<game::VT_Customization>();
            screen->Players = {{{"Paint car 7"}}};
            screen->allSpoilers = car->spoilers;
        });
        w.step();
        // Each update call puts a part on show and the buy call after it purchases that part, so
        // the pairs must stay in this order.
        screen->updateColor(3);
        screen->buyColor();
        screen->updateTyres(2);
        screen->buyTyres();
        screen->updateSpoiler(1);
        screen->buySpoiler();
        ASSERT_EQ(game::VT_SaveData::Instance().Coins(), 0);
    }
    // The block above has closed, so the garage car and its paint pointer are released before the
    // relaunch. Only what was stored can reach the next scene.
    w.relaunch();

    // The driving scene of the new launch: the car model with its own paint again.
    std::unique_ptr<CustomCar> driven;
    // Id 7 ties this new model to the stored look. Its material starts as kOwnPaint, so kColors[3]
    // can only have come from storage.
    w.build([&] { driven = std::make_unique<CustomCar>(w, "Paint car 7", 7, true); });
    w.step();
    EXPECT_EQ(driven->paint->color, StoredLook::kColors[3]);
    EXPECT_EQ(driven->tyresShown(), "2");
    EXPECT_EQ(driven->spoilerShown(), "1");
    // The original colour has to be remembered before the stored one is painted over it, or the
    // car could not go back to it.
    EXPECT_EQ(driven->custom->defaultColor, kOwnPaint) << "its own colour is still known";
}

TEST(PlayerCustomization, ShowsTheStoredLookWhereverTheModelIsShown) {
    struct Case {
        bool gamePlay;
        int tyres, spoiler, colour;
        const char* tyresShown;
        const char* spoilerShown;
        bool ownWheels;
    };
    // Tyres 1 in gameplay replace the own wheels, so these stay hidden. Tyres 2 in the showroom
    // leave them visible, because the TyreManager switches them on there.
    for (auto c : {Case{false, 0, 0, 0, "0", "0", true}, Case{true, 1, 2, 5, "1", "2", false},
                   Case{false, 2, 1, 1, "2", "1", true}}) {
        SCOPED_TRACE(std::string("gameplay ") + (c.gamePlay ? "yes" : "no") + ", tyres " +
                     std::to_string(c.tyres));
        TestWorld w;
        StoredLook::storeTyres(3, c.tyres);
        StoredLook::storeSpoiler(3, c.spoiler);
        StoredLook::storeColor(3, c.colour);
        std::unique_ptr<CustomCar> car;
        w.build([&] {
            car = std::make_unique<CustomCar>(w, "Paint car 3", 3, c.gamePlay);
            // Hidden beforehand, so wheels that are visible at the end must have been switched on
            // by the components.
            for (const auto& wheel : car->wheels) {
                wheel->setActive(false);
            }
        });
        EXPECT_EQ(car->tyresShown(), c.tyresShown);
        EXPECT_EQ(car->spoilerShown(), c.spoilerShown);
        // Colour 0 stands for the car's own paint and is not looked up in kColors.
        EXPECT_EQ(car->paint->color, c.colour == 0 ? kOwnPaint : StoredLook::kColors[c.colour]);
        // Stock tyres bring the own wheels back; in the showroom the TyreManager shows them anyway.
        EXPECT_EQ(car->ownWheelsShown(), c.ownWheels);
    }
}

TEST(PlayerCustomization, BuyingTyresStoresThemForThisCarAndOwnsThemForAll) {
    TestWorld w;
    std::unique_ptr<CustomCar> car;
    w.build([&] { car = std::make_unique<CustomCar>(w, "Paint car 2", 2, true); });
    car->custom->activeTyresID = 2;
    car->custom->buyTyres();
    EXPECT_EQ(car->tyresShown(), "2");
    EXPECT_EQ(Preferences::getInt(keys::PlayerTyres(2)), 2);
    EXPECT_EQ(Preferences::getInt(keys::tyrePurchased(2)), 2);

    // updateTyres shows set 0 without storing it. The stored index is still 2, which is what
    // checkTyres reads to undo the preview.
    car->custom->activeTyresID = 0;
    car->custom->defaultTyres = true;
    car->custom->updateTyres();
    EXPECT_EQ(car->tyresShown(), "0") << "a preview";
    car->custom->checkTyres();
    EXPECT_EQ(car->tyresShown(), "2") << "the stored set comes back";
}
