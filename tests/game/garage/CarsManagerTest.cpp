#include "game/garage/CarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenu.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"
#include "game/state/cashUpdate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::Preferences;
using engine::Ref;
using game::CarsManager;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The shop's car models: a named body with a rigid body, so a test can tell which one stands.
const bool kModelsRegistered = [] {
    for (int k = 0; k < 3; ++k) {
        engine::PrefabRegistry::add({"Shop car " + std::to_string(k), [k](engine::World& w) {
                                         GameObject* car = w.createObject("Shop car " + std::to_string(k));
                                         car->addComponent<engine::Rigidbody>();
                                         return car;
                                     }});
    }
    return true;
}();

/// A level-list car shop of three cars (prices 0, 1000, 3000), with its menu, cash notifier and a
/// cash text. The shop awakes when the fixture is built, as it does when its screen first opens.
struct Shop {
    Ref<CarsManager> shop;
    Ref<game::MainMenu> menu;
    Ref<engine::Image> acceleration, handling, grip, topSpeed;
    Ref<engine::Text> price, cash;
    Ref<GameObject> buy, showRoom, canvas, success, notEnough, point, stand, frame;

    explicit Shop(TestWorld& w) {
        w.build([&] {
            w.make("DataManager")->addComponent<game::GamePlayDataManager>();
            GameObject* wallet = w.make("Wallet");
            cash = wallet->addComponent<engine::Text>();
            wallet->addComponent<game::cashUpdate>()->CashText = cash;
            menu = w.make("Menu")->addComponent<game::MainMenu>();
            menu->mainMenu = w.make("MainScreen", &menu->gameObject());
            menu->carSelection = w.make("CarScreen", &menu->gameObject());
            menu->modeSelection = w.make("ModeScreen", &menu->gameObject());
            menu->LevelSelection = w.make("LevelScreen", &menu->gameObject());
            // Only its screen switch is used; its start would put the shop's time scale back to 1.
            menu->setEnabled(false);

            canvas = w.make("CarSelectionCanvas");
            auto bar = [&](const char* name) {
                return w.make(name, canvas.get())->addComponent<engine::Image>();
            };
            acceleration = bar("Acceleration");
            handling = bar("Handling");
            grip = bar("Grip");
            topSpeed = bar("TopSpeed");
            frame = w.make("PriceFrame", canvas.get());
            price = w.make("Price", frame.get())->addComponent<engine::Text>();
            buy = w.make("Buy", canvas.get());
            notEnough = w.make("NotEnough", canvas.get());
            notEnough->setActive(false);
            showRoom = w.make("ShowRoom");
            showRoom->setActive(false);
            success = w.make("Success");
            success->setActive(false);
            point = w.make("CarPoint");
            point->transform().setPosition({2.0f, 0.5f, -3.0f});
            point->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            stand = w.make("Stand");

            shop = w.make("Shop")->addComponent<CarsManager>();
            shop->_mainMenu = menu;
            shop->carsStatsValue = {
                {"Shop car 0", 0.2f, 0.3f, 0.4f, 0.5f, 0},
                {"Shop car 1", 0.6f, 0.5f, 0.4f, 0.7f, 1000},
                {"Shop car 2", 0.9f, 0.8f, 0.7f, 1.0f, 3000},
            };
            shop->Acceleration = acceleration;
            shop->Handling = handling;
            shop->Grip = grip;
            shop->TopSpeed = topSpeed;
            shop->Price = price;
            shop->buyButton = buy;
            shop->carShowRoom = showRoom;
            shop->carSelectionCanvas = canvas;
            shop->carSuccessed = success;
            shop->dontEnoughCash = notEnough;
            shop->carPoint = point;
            shop->parentObject = stand;
        });
    }

    /// The name of the one model standing under the stand (the placed copies are clones).
    std::string onShow() const {
        std::string name;
        for (GameObject* child : stand->children()) {
            if (!child->destroyPending()) {
                name += (name.empty() ? "" : ",") + child->name();
            }
        }
        return name;
    }
};

} // namespace

TEST(CarsManager, ArrowsWrapAtBothEndsAndEveryCarShownIsStored) {
    struct Case {
        int stored;
        int step;
        int shown;
    };
    // Left on the first car shows the last, right on the last shows the first; a stored car past
    // the list wraps to the first when the shop opens.
    for (const auto& c : {Case{0, -1, 2}, Case{2, 1, 0}, Case{0, 1, 1}, Case{1, -1, 0}, Case{7, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " step " << c.step);
        TestWorld w;
        Preferences::setInt(keys::Car, c.stored);
        Shop s(w);
        s.shop->carSelectionBtn(c.step);
        EXPECT_EQ(CarsManager::vehicleNum, c.shown);
        // Stored whether or not the car is owned.
        EXPECT_EQ(Preferences::getInt(keys::Car, -1), c.shown);
        w.step(); // the replaced model goes at the end of the frame
        EXPECT_EQ(s.onShow(), "Shop car " + std::to_string(c.shown) + "(Clone)");
    }
}

TEST(CarsManager, OpensOnTheStoredCarAtTheShowroomPointWithItsBarsAndPrice) {
    TestWorld w;
    Preferences::setInt(keys::Car, 1);
    Shop s(w);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), CarsManager::kShopTimeScale);
    EXPECT_EQ(Preferences::getInt(keys::unlockedCar(0), 0), 1); // the first car is always owned
    ASSERT_TRUE(s.shop->newCar);
    GameObject* car = s.shop->newCar.get();
    EXPECT_EQ(car->parent(), s.stand.get());
    EXPECT_NEAR(car->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(car->transform().position().z, -3.0f, 1e-4f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(car->getComponent<engine::Rigidbody>()->constraints,
              engine::RigidbodyConstraints::FreezePositionZ);
    EXPECT_EQ(s.price->text, "Price : 1000");
    EXPECT_TRUE(s.buy->activeSelf());
    EXPECT_TRUE(s.frame->activeSelf());
    EXPECT_FLOAT_EQ(s.acceleration->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(s.handling->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(s.grip->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(s.topSpeed->fillAmount(), 0.7f);

    // The owned first car hides its price and buy button.
    s.shop->carSelectionBtn(-1);
    EXPECT_FALSE(s.buy->activeSelf());
    EXPECT_FALSE(s.frame->activeSelf());
    EXPECT_FLOAT_EQ(s.topSpeed->fillAmount(), 0.5f);
}

TEST(CarsManager, TooLittleCashShowsTheNoticeAndChangesNothing) {
    TestWorld w;
    Preferences::setInt(keys::Car, 1);
    Preferences::setInt(keys::Cash, 999);
    Shop s(w);
    s.shop->carBuy();
    EXPECT_TRUE(s.notEnough->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::Cash, 0), 999);
    EXPECT_FALSE(Preferences::hasKey(keys::unlockedCar(1)));
    EXPECT_TRUE(s.buy->activeSelf());
    EXPECT_FALSE(s.showRoom->activeSelf());
}

TEST(CarsManager, BuyingPaysShowsTheCarAndComesBackAfterEightSeconds) {
    TestWorld w;
    Preferences::setInt(keys::Car, 1);
    Preferences::setInt(keys::Cash, 1000); // exactly the price
    Shop s(w);
    w.step();
    EXPECT_EQ(s.cash->text, "1000"); // the shop's start told the cash texts
    s.shop->carBuy();
    EXPECT_EQ(Preferences::getInt(keys::Cash, -1), 0);
    EXPECT_EQ(s.cash->text, "0"); // within the purchase, not a frame later
    EXPECT_TRUE(CarsManager::owned(1));
    EXPECT_EQ(Preferences::getInt(keys::Car, -1), 1);
    EXPECT_FALSE(s.buy->activeSelf());
    EXPECT_FALSE(s.frame->activeSelf());
    EXPECT_FALSE(s.notEnough->activeSelf());
    EXPECT_TRUE(s.showRoom->activeSelf());
    EXPECT_FALSE(s.canvas->activeSelf());
    EXPECT_TRUE(s.success->activeSelf());

    // 8 s of scaled time: at the shop's 1.5 that is 5.33 s of the clock.
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), CarsManager::kShopTimeScale);
    w.advance(5.2f);
    EXPECT_TRUE(s.showRoom->activeSelf());
    w.advance(0.2f);
    EXPECT_FALSE(s.showRoom->activeSelf());
    EXPECT_TRUE(s.canvas->activeSelf());
    EXPECT_FALSE(s.success->activeSelf());

    // An owned car is not charged again.
    Preferences::setInt(keys::Cash, 5000);
    s.shop->carBuy();
    EXPECT_EQ(Preferences::getInt(keys::Cash, -1), 5000);
    EXPECT_FALSE(s.showRoom->activeSelf());
}

TEST(CarsManager, ChangeScreenSwitchesTheMenusScreens) {
    TestWorld w;
    Shop s(w);
    s.shop->changeScreen(2);
    EXPECT_TRUE(s.menu->modeSelection->activeSelf());
    EXPECT_FALSE(s.menu->carSelection->activeSelf());
    EXPECT_FALSE(s.menu->mainMenu->activeSelf());
}

TEST(CarsManager, ACarWithoutAModelOrAShopWithoutCarsIsLoggedNotACrash) {
    TestWorld w;
    Shop s(w);
    s.shop->carsStatsValue[1].CarModel = "No such car";
    s.shop->carSelectionBtn(1);
    EXPECT_EQ(CarsManager::vehicleNum, 1);
    EXPECT_FALSE(s.shop->newCar);
    EXPECT_EQ(s.price->text, "Price : 1000");
    s.shop->carsStatsValue.clear();
    s.shop->carSelectionBtn(1);
    s.shop->carBuy();
    EXPECT_EQ(CarsManager::vehicleNum, 1);
}
