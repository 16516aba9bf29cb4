// The hub's car and paint shops as a player meets them: each car's name and statistics, a purchase
// the cash does not cover answered with "Not enough cash — watch an ad?" (with or without an ad to
// watch), the marks on the colour swatches, and the cash figure counting to a new balance with a
// note for every payment.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarSetup.h"
#include "game/garage/NotEnoughCash.h"
#include "scenes/GameplayCars.h"
#include "scenes/MainMenuScene.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using testing_support::GameSession;

namespace {

constexpr const char* kDialogue = "MenuCanvas/CarSelection/NotEnoughCash";
constexpr const char* kSwatches[6] = {"White", "Yellow", "Grey", "Red", "Black", "Blue"};

/// A returning player who accepted the ad policy, with ad networks that fill or do not, in the hub
/// with `gold` cash. With ads filling, the rewarded ad has loaded before the player shops.
std::string openHub(bool adsFill, int gold) {
    return std::string("pref set int firstrun 1\npref set int PolicyAgreed 1\n") +
           (adsFill ? "ads fill A on\nads fill B on\n" : "ads fill A off\nads fill B off\n") +
           "pref set int GoldAmount " + std::to_string(gold) +
           "\nframes 1\nload MainMenu\nuntil scene MainMenu within 5\nframes 1\n" +
           (adsFill ? "until expect AdCalls.rewardedAd loaded within 10\n" : "seconds 3\n");
}

std::string text(GameSession& g, const std::string& path) {
    engine::GameObject* o = g.world().findByPath(path);
    if (o == nullptr || o->getComponent<engine::Text>() == nullptr) {
        ADD_FAILURE() << "no text at " << path;
        return {};
    }
    return o->getComponent<engine::Text>()->text;
}

bool shown(GameSession& g, const std::string& path) {
    engine::GameObject* o = g.world().findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o != nullptr && o->activeInHierarchy();
}

} // namespace

TEST(ShopFeedback, TheGarageShowsEachCarsNameAndStatisticsFromItsFigures) {
    GameSession g;
    ASSERT_TRUE(g.play(openHub(false, 0) + "click MenuCanvas/MainMenu/Play\nframes 1\n"));
    const std::string stats = "MenuCanvas/CarSelection/Shop/Stats/";
    float lastSpeedFill = 0.0f;
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE(scenes::kCarNames[car]);
        if (car > 0) {
            ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Shop/Next\nframes 1\n"));
        }
        ASSERT_TRUE(g.play("expect shown Showroom/Turntable/Car" + std::to_string(car) + "\n"));
        const engine::CarSetup figures = scenes::gameplay::playerRecipe(car);
        EXPECT_EQ(text(g, stats + "Name"), scenes::kCarNames[car]);
        EXPECT_EQ(text(g, stats + "Speed/Value"), std::to_string(std::lround(figures.maxspeed)) + " KM/H");
        const auto fill = [&](const char* row) {
            engine::GameObject* o = g.world().findByPath(stats + row + "/Bar/Fill");
            return o != nullptr ? o->getComponent<engine::Image>()->fillAmount() : -1.0f;
        };
        EXPECT_NEAR(fill("Speed"), figures.maxspeed / 240.0f, 1e-3f);
        for (const char* row : {"Acceleration", "Handling"}) {
            EXPECT_GT(fill(row), 0.0f) << row;
            EXPECT_LE(fill(row), 1.0f) << row;
            EXPECT_EQ(text(g, stats + row + "/Value"), std::to_string(std::lround(fill(row) * 100.0f)))
                << row;
        }
        // The extras named are the ones the car on the turntable carries.
        engine::GameObject* onShow = g.world().findByPath("Showroom/Turntable/Car" + std::to_string(car));
        ASSERT_NE(onShow, nullptr);
        const std::string extras = text(g, stats + "Extras");
        EXPECT_EQ(extras.find("SPOILER") != std::string::npos, onShow->findChild("Spoiler") != nullptr)
            << extras;
        EXPECT_EQ(extras.find("ROOF RACK") != std::string::npos, onShow->findChild("RoofRack") != nullptr)
            << extras;
        // The figures differ from car to car: the bars move when the next car comes up.
        EXPECT_NE(fill("Speed"), lastSpeedFill);
        lastSpeedFill = fill("Speed");
    }
    // The racer out-accelerates the hatch; the light hatch out-handles the heavy sedan.
    const auto value = [&](const char* row) { return std::stoi(text(g, stats + row + "/Value")); };
    const int racerAcceleration = value("Acceleration");
    ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Shop/Previous\nframes 1\n"
                       "click MenuCanvas/CarSelection/Shop/Previous\nframes 1\n"
                       "click MenuCanvas/CarSelection/Shop/Previous\nframes 1\n"));
    const int sedanHandling = value("Handling");
    ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Shop/Previous\nframes 1\n"));
    EXPECT_GT(racerAcceleration, value("Acceleration"));
    EXPECT_GT(value("Handling"), sedanHandling);
}

TEST(ShopFeedback, APurchaseWithTooLittleCashOffersAnAdOnlyWhenOneIsFilled) {
    for (bool adsFill : {true, false}) {
        SCOPED_TRACE(adsFill ? "ads filling" : "no ads");
        GameSession g;
        ASSERT_TRUE(g.play(openHub(adsFill, 1500) +
                           "click MenuCanvas/MainMenu/Play\nframes 1\n"
                           "click MenuCanvas/CarSelection/Shop/Next\nframes 1\n"
                           "expect hidden MenuCanvas/CarSelection/NotEnoughCash\n"
                           "click MenuCanvas/CarSelection/Shop/BuyGroup/Buy\nframes 1\n"
                           "pref expect int GoldAmount 1500\npref expect missing car1\n"));
        ASSERT_TRUE(shown(g, kDialogue));
        const std::string card = std::string(kDialogue) + "/Card/";
        if (adsFill) {
            EXPECT_TRUE(shown(g, card + "Offer/Watch"));
            EXPECT_FALSE(shown(g, card + "NoAd"));
            EXPECT_EQ(text(g, card + "Offer/Question"), "Not enough cash \u2014 watch an ad?");
            // The rewarded ad for cash: the hub's FREE CASH reward, paid when the ad is closed.
            ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/NotEnoughCash/Card/Offer/Watch\n"
                               "until expect shown AdOverlay/FullScreenAd/Close within 10\n"
                               "click AdOverlay/FullScreenAd/Close\nframes 2\n"
                               "pref expect int GoldAmount 2500\n"
                               "expect hidden MenuCanvas/CarSelection/NotEnoughCash\n"
                               "expect shown MenuCanvas/CashToast/Card\n"
                               "expect text MenuCanvas/CashToast/Card/Text \"+1000 CASH\"\n"));
            // Now it is covered: the same button buys.
            ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Shop/BuyGroup/Buy\nframes 1\n"
                               "pref expect int car1 1\npref expect int GoldAmount 500\n"
                               "expect hidden MenuCanvas/CarSelection/NotEnoughCash\n"));
        } else {
            // No ad to play: no watch button, the card says so, and closing it leaves the shop as it was.
            EXPECT_FALSE(shown(g, card + "Offer"));
            EXPECT_TRUE(shown(g, card + "NoAd"));
            ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/NotEnoughCash/Card/NoAd/Close\nframes 1\n"
                               "expect hidden MenuCanvas/CarSelection/NotEnoughCash\n"
                               "expect shown MenuCanvas/CarSelection/Shop/BuyGroup\n"
                               "pref expect int GoldAmount 1500\n"));
            // It answers one car's price: the next car comes up without it.
            ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Shop/BuyGroup/Buy\nframes 1\n"
                               "expect shown MenuCanvas/CarSelection/NotEnoughCash\n"
                               "click MenuCanvas/CarSelection/Shop/Next\nframes 1\n"
                               "expect hidden MenuCanvas/CarSelection/NotEnoughCash\n"));
        }
    }
}

TEST(ShopFeedback, SwatchesMarkTheColoursNotOwnedAndTheChosenOne) {
    GameSession g;
    ASSERT_TRUE(g.play(openHub(false, 1500) +
                       "click MenuCanvas/MainMenu/Play\nframes 1\n"
                       "click MenuCanvas/CarSelection/Shop/SelectGroup/Select\nframes 1\n"
                       "expect shown MenuCanvas/CarSelection/Paint\n"));
    const auto expectMarks = [&](int owned, int chosen) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(kSwatches[k]);
            const std::string swatch = std::string("MenuCanvas/CarSelection/Paint/") + kSwatches[k];
            const bool isOwned = k == 1 || k == owned;
            EXPECT_EQ(shown(g, swatch + "/Lock"), !isOwned);
            EXPECT_EQ(shown(g, swatch + "/Tick"), k == chosen);
        }
    };
    // Yellow comes with the game and is the colour on the car.
    expectMarks(1, 1);
    // A preview of red changes no mark: red is not owned and yellow is still the car's colour.
    ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Paint/Red\nframes 1\n"));
    expectMarks(1, 1);
    ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Paint/BuyGroup/Buy\nframes 1\n"
                       "pref expect int color3 1\npref expect int selectedcolor 3\n"));
    expectMarks(3, 3);
    // The paint shop's cash counts down to the new balance rather than jumping there.
    const std::string cash = "MenuCanvas/CarSelection/Paint/Cash/Amount";
    const int midway = std::stoi(text(g, cash));
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, 1500);
    ASSERT_TRUE(g.play("seconds 1\nexpect text MenuCanvas/CarSelection/Paint/Cash/Amount \"500\"\n"));
    // Back to the owned yellow: the tick follows the choice, and red keeps its lock off.
    ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Paint/Yellow\nframes 1\n"));
    expectMarks(3, 1);
    // Blue costs more than is left: the dialogue, and blue stays locked.
    ASSERT_TRUE(g.play("click MenuCanvas/CarSelection/Paint/Blue\nframes 1\n"
                       "click MenuCanvas/CarSelection/Paint/BuyGroup/Buy\nframes 1\n"
                       "expect shown MenuCanvas/CarSelection/NotEnoughCash\npref expect missing color5\n"));
    expectMarks(3, 1);
}
