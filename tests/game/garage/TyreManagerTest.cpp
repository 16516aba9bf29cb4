/*
 * Checks that enabling a TyreManager restores the model's own tyres in the showroom but leaves
 * gameplay untouched, while resetyres restores them in both.
 */
#include "game/garage/TyreManager.h"
#include "CustomCarFixture.h"

#include <gtest/gtest.h>

using garage_test::CustomCar;
using testing_support::TestWorld;

TEST(TyreManager, OutsideGameplayTheModelShowsItsOwnTyresWhenEnabled) {
    for (bool gamePlay : {false, true}) {
        SCOPED_TRACE(gamePlay ? "gameplay" : "showroom");
        TestWorld w;
        std::unique_ptr<CustomCar> car;
        w.build([&] { car = std::make_unique<CustomCar>(w, "Paint", 0, gamePlay); });
        // Disabled while the parts are rearranged, so that enabling it again is what triggers the
        // change.
        car->own->setEnabled(false);
        for (const auto& part : car->tyreSets) {
            part->setActive(true);
        }
        for (const auto& wheel : car->wheels) {
            wheel->setActive(false);
        }
        car->own->setEnabled(true);
        // The manager hides only its OtherTyres, sets 1 and 2, so set 0 remains.
        EXPECT_EQ(car->tyresShown(), gamePlay ? "012" : "0");
        EXPECT_EQ(car->ownWheelsShown(), !gamePlay);
        EXPECT_EQ(game::TyreManager::instance.get(), car->own.get());

        car->own->resetyres();
        EXPECT_EQ(car->tyresShown(), "0");
        EXPECT_TRUE(car->ownWheelsShown());
    }
}
