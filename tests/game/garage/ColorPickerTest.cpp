/*
 * Drives the paint picker through previewing, buying and ad rewards, then compares the shared
 * material's colour, the stored keys and the active button. PaintShop builds the scene, and gold
 * is put in the preferences before it is constructed. ColorChange comes first in each test,
 * because buy, watchadColor and a granted reward act on the colour it last put on show. The stored
 * selection follows only when that colour is owned.
 */
#include "game/garage/ColorPicker.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/CarModel.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Preferences;
using engine::Ref;
using engine::Vec4;
using game::ColorPicker;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The colour screen: two showroom cars sharing one paint, the picker and its two buttons.
struct PaintShop {
    std::shared_ptr<engine::Material> paint =
        engine::Material::create("Showroom paint", {0.2f, 0.7f, 0.3f, 1.0f});
    Ref<ColorPicker> picker;
    Ref<engine::GameObject> play, buy, otherCar;

    explicit PaintShop(TestWorld& w) {
        w.build([&] {
            engine::GameObject* car = w.make("Car 0");
            engine::CarModel::standard().build(w.world(), car, paint);
            otherCar = w.make("Car 1");
            engine::CarModel::standard().build(w.world(), otherCar.get(), paint);
            engine::GameObject* screen = w.make("Paint");
            play = w.make("Play", screen);
            buy = w.make("Buy", screen);
            picker = screen->addComponent<ColorPicker>();
            // The picker is given the first car only. A new colour on otherCar can therefore
            // arrive only through the material both cars share.
            picker->car = car;
            picker->playbtn = play.get();
            picker->buybtn = buy.get();
        });
        // One frame passes before a test calls the picker, so work left for the first frame is
        // done by then.
        w.step();
    }
    // Joins the names of the active buttons: both give "playbuy" and neither gives an empty
    // string. Comparing with "play" thus also proves that the buy button is hidden.
    std::string buttons() const {
        return std::string(play->activeSelf() ? "play" : "") + (buy->activeSelf() ? "buy" : "");
    }
};

} // namespace

TEST(ColorPicker, AFreshInstallOwnsYellowButNotWhite) {
    TestWorld w;
    PaintShop shop(w);
    // The test has stored nothing itself, so this 1 was written while the shop was built and
    // stepped.
    EXPECT_EQ(Preferences::getInt(keys::color(1)), 1);
    EXPECT_FALSE(Preferences::hasKey(keys::color(0)));

    shop.picker->ColorChange(1);
    EXPECT_EQ(shop.buttons(), "play");
    EXPECT_EQ(Preferences::getInt(keys::selectedcolor, -1), 1);
    EXPECT_EQ(shop.paint->color, ColorPicker::kColors[1]);

    shop.picker->ColorChange(0);
    EXPECT_EQ(shop.buttons(), "buy");
    EXPECT_EQ(shop.paint->color, Vec4(1.0f)) << "a colour not owned is previewed";
    EXPECT_EQ(Preferences::getInt(keys::selectedcolor, -1), 1) << "but not chosen";
    // The picker's number follows the preview even when the stored selection does not, which is
    // how a later purchase knows its colour.
    EXPECT_EQ(shop.picker->number, 0);
}

TEST(ColorPicker, BuyingNeedsTheWholePrice) {
    struct Case {
        int gold;
        bool bought;
        int goldAfter;
    };
    // The price is left at the picker's default, and the cases sit around it: 999 is one short,
    // 1000 is just enough and leaves 0, and 2500 leaves 1500.
    for (auto [gold, bought, goldAfter] :
         {Case{999, false, 999}, Case{1000, true, 0}, Case{2500, true, 1500}}) {
        SCOPED_TRACE("gold " + std::to_string(gold));
        // Each case needs empty preferences. The 1000 case leaves colour 3 owned, and if that
        // survived, the 2500 case would not be charged.
        TestWorld w;
        Preferences::setInt(keys::GoldAmount, gold);
        PaintShop shop(w);
        shop.picker->ColorChange(3);
        shop.picker->buy();
        EXPECT_EQ(Preferences::getInt(keys::GoldAmount), goldAfter);
        EXPECT_EQ(Preferences::getInt(keys::color(3)), bought ? 1 : 0);
        // Index 0 is a colour too, so hasKey is what tells "nothing chosen" from "colour 0
        // chosen".
        EXPECT_EQ(Preferences::hasKey(keys::selectedcolor), bought);
        EXPECT_EQ(shop.buttons(), bought ? "play" : "buy");
        // Painting is shared: every car with the showroom paint shows the colour.
        EXPECT_EQ(shop.otherCar->getComponentInChildren<engine::MeshRenderer>()->color(),
                  ColorPicker::kColors[3]);
    }
}

TEST(ColorPicker, ABoughtColourIsPaintedAndChosenWhenShownAgain) {
    TestWorld w;
    Preferences::setInt(keys::GoldAmount, 5000);
    PaintShop shop(w);
    shop.picker->price = 1200;
    shop.picker->ColorChange(5);
    shop.picker->buy();
    // Showing colour 1 moves the stored selection away from 5, so the 5 expected below must come
    // from showing it again and not from the purchase.
    shop.picker->ColorChange(1);
    shop.picker->ColorChange(5);
    // 5000 - 1200 = 3800. A second charge would leave 2600, and the default price would leave
    // 4000.
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 3800) << "bought once, at the scene's price";
    EXPECT_EQ(Preferences::getInt(keys::selectedcolor), 5);
    EXPECT_EQ(shop.buttons(), "play");
}

TEST(ColorPicker, IndexesOutsideTheTablePaintNothingAndAreNeverSold) {
    TestWorld w;
    Preferences::setInt(keys::GoldAmount, 5000);
    PaintShop shop(w);
    // Paints a valid colour first, so that any repaint by the bad indexes below would show as a
    // difference from it.
    shop.picker->ColorChange(2);
    const Vec4 grey = shop.paint->color;

    shop.picker->ColorChange(6);
    EXPECT_EQ(shop.paint->color, grey);
    // An index that is not owned is not reported. This has to be checked before -1 is shown, since
    // that step puts the same message in the log.
    EXPECT_FALSE(engine::logContains("Incorrect intelligence level."));
    // 5000 gold covers the price, so the refusal comes from the index and not from a lack of gold.
    shop.picker->buy();
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 5000);
    EXPECT_FALSE(Preferences::hasKey(keys::color(6)));

    // Marked owned by some other means, it is reported when shown.
    Preferences::setInt(keys::color(-1), 1);
    shop.picker->ColorChange(-1);
    EXPECT_TRUE(engine::logContains("Incorrect intelligence level."));
    EXPECT_EQ(shop.paint->color, grey);
}

TEST(ColorPicker, AWatchedColourAdUnlocksTheColourOnShow) {
    TestWorld w;
    PaintShop shop(w);
    shop.picker->ColorChange(4);
    // Grants the reward by its name with no ad manager in the scene. Colour 4 is unlocked because
    // it is the one on show.
    EXPECT_TRUE(game::RewardDispatch::grant("color"));
    EXPECT_EQ(Preferences::getInt(keys::color(4)), 1);
    EXPECT_EQ(Preferences::getInt(keys::selectedcolor), 4);
    EXPECT_EQ(shop.buttons(), "play");
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 0);
}

TEST(ColorPicker, TheAdButtonGoesThroughTheAdManager) {
    TestWorld w;
    // A device the ad manager will not advertise on grants rewards at once, without an ad.
    w.device().setSystemMemoryMB(1024);
    w.make("Ads")->addComponent<game::AdCalls>();
    PaintShop shop(w);
    shop.picker->ColorChange(2);
    // No frame is stepped afterwards, so the reward has to arrive within this call.
    shop.picker->watchadColor();
    EXPECT_EQ(Preferences::getInt(keys::color(2)), 1);
    EXPECT_EQ(Preferences::getInt(keys::selectedcolor), 2);
}

TEST(ColorPicker, WithoutAnAdManagerTheAdButtonDoesNothing) {
    TestWorld w;
    PaintShop shop(w);
    shop.picker->ColorChange(2);
    // This world has no AdCalls object, so the call has to return without unlocking anything.
    shop.picker->watchadColor();
    EXPECT_FALSE(Preferences::hasKey(keys::color(2)));
    EXPECT_EQ(shop.buttons(), "buy");
}

TEST(ColorPicker, AnOwnedColourIsNotChargedForAgain) {
    TestWorld w;
    Preferences::setInt(keys::GoldAmount, 3000);
    PaintShop shop(w);
    // Colour 1 is owned from the start, and 3000 gold would cover the price, so only ownership can
    // prevent the charge.
    shop.picker->ColorChange(1);
    shop.picker->buy();
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 3000);
    EXPECT_EQ(shop.buttons(), "play");
}
