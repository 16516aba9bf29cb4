// The level-list car shop as its content file gives it: the shipped shop sells the stunt garage's
// cars in the garage's order (the "Car" index means the same car to the shop and the driving scene),
// with bars and prices a shop can show, and a broken file is logged and leaves a shop without cars.
#include "scenes/LevelListMenu.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/CarsManager.h"
#include "game/state/Keys.h"
#include "scenes/TemplateCars.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using scenes::levellistmenu::buildCarShop;
using testing_support::TestWorld;

namespace {

bool logged(const std::string& a, const std::string& b) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The content root pointed at a scratch folder holding `text` as the shop's file (none when null).
class ShopFile {
public:
    explicit ShopFile(const char* text) {
        std::filesystem::create_directories(m_dir.path() / "levellist");
        if (text != nullptr) {
            std::ofstream(m_dir.path() / scenes::levellistmenu::kCarsFile) << text;
        }
        engine::content::ContentLibrary::clear();
        engine::content::ContentLibrary::setRoot(m_dir.path());
    }
    ~ShopFile() {
        engine::content::ContentLibrary::setRoot({});
        engine::content::ContentLibrary::clear();
    }

private:
    testing_support::TempFolder m_dir{"level-list-shop"};
};

} // namespace

TEST(LevelListCarShop, TheShippedShopSellsTheGaragesCarsInTheGaragesOrder) {
    TestWorld w;
    engine::GameObject* shopObject = buildCarShop(w.world(), nullptr);
    ASSERT_NE(shopObject, nullptr);
    auto* shop = shopObject->getComponent<game::CarsManager>();
    ASSERT_NE(shop, nullptr);
    // Built hidden: nothing of the shop runs until its screen opens.
    EXPECT_FALSE(shopObject->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::Preferences::hasKey(game::keys::unlockedCar(0)));

    const auto& garage = scenes::vt::templateCars();
    ASSERT_EQ(shop->carsStatsValue.size(), garage.size());
    for (size_t k = 0; k < garage.size(); ++k) {
        const game::CarStats& car = shop->carsStatsValue[k];
        SCOPED_TRACE(car.CarModel);
        EXPECT_EQ(car.CarModel, garage[k].prefab) << "car " << k;
        EXPECT_TRUE(engine::PrefabRegistry::find(car.CarModel).valid());
        for (float bar : {car.Acceleration, car.Handling, car.Grip, car.TopSpeed}) {
            EXPECT_GT(bar, 0.0f);
            EXPECT_LE(bar, 1.0f);
        }
        if (k == 0) {
            EXPECT_EQ(car.Price, 0) << "the first car is owned from the start";
        } else {
            EXPECT_GT(car.Price, shop->carsStatsValue[k - 1].Price) << "dearer along the list";
        }
    }
}

TEST(LevelListCarShop, ABrokenFileIsLoggedAndLeavesAShopWithoutCars) {
    struct Case {
        const char* mistake;
        const char* text; ///< null: no file
    };
    for (const Case& c : {
             Case{"no file", nullptr},
             Case{"broken syntax", R"({ "content": 1, "objects": [ )"},
             Case{"a misspelt field",
                  R"({ "content": 1, "objects": [ { "name": "CarShop", "shown": false, "components": [
                      { "kind": "CarsManager", "carsStatsValue": [ { "CarModel": "A", "Prize": 5 } ] } ] } ] })"},
             Case{"no shop in it", R"({ "content": 1, "objects": [ { "name": "CarShop" } ] })"},
         }) {
        SCOPED_TRACE(c.mistake);
        engine::clearLogLines();
        ShopFile file(c.text);
        TestWorld w;
        engine::GameObject* shopObject = buildCarShop(w.world(), nullptr);
        ASSERT_NE(shopObject, nullptr);
        auto* shop = shopObject->getComponent<game::CarsManager>();
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->carsStatsValue.empty());
        EXPECT_TRUE(logged("level-list menu", "cars.json"));
        // Opened all the same, the empty shop shows nothing and stays up.
        shopObject->setActive(true);
        shop->carSelectionBtn(1);
        shop->carBuy();
        EXPECT_FALSE(shop->newCar);
    }
}
