/*
 * Drives the customization screen through a small garage and checks what lands on the car, in the
 * stored look and in the coin balance. A choice made with one of the update calls is a preview
 * when the part is not owned, and the matching buy call turns it into a stored choice; owned and
 * free parts are stored at once. Colours, tyres and spoilers share these rules, so a table of
 * callables runs the same purchase tests over all three. Most tests use a fake showroom that
 * supplies the car on show and counts callbacks, while the last one connects the real selection
 * screen.
 */
#include "game/garage/VT_Customization.h"
#include "CustomCarFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/CustomizationShowroom.h"
#include "game/garage/StoredLook.h"
#include "game/garage/VT_PlayerSelection.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Preferences;
using engine::Ref;
using engine::Vec4;
using game::StoredLook;
using game::VT_Customization;
using garage_test::CustomCar;
using garage_test::kOwnPaint;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The selection screen as the customization screen sees it: car 1 of the list on show.
struct FakeShowroom : game::CustomizationShowroom {
    int current = 1;
    engine::GameObject* carObject = nullptr;
    engine::GameObject* camera = nullptr;
    // Counted rather than flagged, so a test can tell one callback from a repeated one.
    int backs = 0, closes = 0;
    int currentCar() const override { return current; }
    engine::GameObject* currentCarObject() const override { return carObject; }
    engine::GameObject* showroomCamera() const override { return camera; }
    void backtoPlayerSelection() override { ++backs; }
    void customizationClosed() override { ++closes; }
};

/// The garage: two cars (ids 4 and 7, car 7 on show), the customization screen with its buttons.
struct Garage {
    // Members are destroyed in reverse order, so the showroom that car 7's custom part is joined
    // to outlives both cars.
    FakeShowroom showroom;
    std::unique_ptr<CustomCar> other, car;
    Ref<VT_Customization> screen;
    Ref<engine::GameObject> buyColor, buyTyres, buySpoiler, tooPoor, camera, tyreView;
    std::vector<Ref<engine::GameObject>> colorButtons, tyreButtons, spoilerButtons;
    Ref<engine::Image> ownColour;

    explicit Garage(TestWorld& w, int coins) {
        // The balance is set before the screen exists, so its first frame already sees the coins
        // of the test.
        game::VT_SaveData::Instance().setCoins(coins);
        w.build([&] {
            other = std::make_unique<CustomCar>(w, "Paint car 4", 4, false);
            car = std::make_unique<CustomCar>(w, "Paint car 7", 7, false);
            camera = w.make("Showroom camera");
            tyreView = w.make("Tyre view");
            tyreView->transform().setPosition({4.0f, 2.0f, 0.0f});
            showroom.carObject = car->car.get();
            showroom.camera = camera.get();
            // Only car 7 is joined to the fake. The other car stays in the world as a control that
            // must keep its own paint.
            game::CustomizationShowroom::join(showroom, *car->custom);

            engine::GameObject* ui = w.make("Customization");
            // Each button carries its label as first child, because label() reads child(0). The
            // text starts as "-", so any price or "Purchased" found later was written by the
            // screen.
            auto buttons = [&](const char* kind, int count) {
                std::vector<Ref<engine::GameObject>> list;
                for (int i = 0; i < count; ++i) {
                    engine::GameObject* button = w.make(std::string(kind) + std::to_string(i), ui);
                    w.make("Label", button)->addComponent<engine::Text>()->text = "-";
                    list.push_back(button);
                }
                return list;
            };
            // The counts set the valid ids: 0 to 5 for colours, 0 to 2 for tyres and spoilers. Id
            // 6 is therefore outside all three lists.
            colorButtons = buttons("Colour ", 6);
            tyreButtons = buttons("Tyres ", 3);
            spoilerButtons = buttons("Spoiler ", 3);
            buyColor = w.make("Buy colour", ui);
            buyTyres = w.make("Buy tyres", ui);
            buySpoiler = w.make("Buy spoiler", ui);
            tooPoor = w.make("Insufficient", ui);
            // Starts hidden, so finding it active after a buy call means that the purchase was
            // refused.
            tooPoor->setActive(false);
            ownColour = w.make("Own colour", ui)->addComponent<engine::Image>();
            screen = ui->addComponent<VT_Customization>();
            // The names repeat those given to the two CustomCar fixtures, in the same order: index
            // 1 is car 7, which matches the starting value of FakeShowroom::current.
            screen->Players = {{{"Paint car 4"}}, {{"Paint car 7"}}};
            screen->UI_ColorsObj = colorButtons;
            screen->UI_TyresObj = tyreButtons;
            screen->UI_SpoilerObj = spoilerButtons;
            screen->allSpoilers = car->spoilers;
            screen->buyColorsBtn = buyColor.get();
            screen->buyTyresBtn = buyTyres.get();
            screen->buySpoilerBtn = buySpoiler.get();
            screen->insufficentCash = tooPoor.get();
            screen->defaultColor = ownColour.get();
            screen->cameraTyrePosition = tyreView.get();
        });
        // Runs one frame so the screen has started before a test calls it or reads its labels.
        w.step();
    }
    static std::string label(const Ref<engine::GameObject>& button) {
        return button->child(0)->getComponent<engine::Text>()->text;
    }
    Vec4 paint() const { return car->paint->color; }
};

/// One kind of part on sale, as the tests drive it.
struct PartKind {
    const char* name;
    // Previews the part with the given id, or stores it right away when it is free or owned.
    std::function<void(Garage&, int)> choose;
    std::function<void(Garage&)> buy;
    // Takes the part id and no car id: a part bought once is owned for every car, while the choice
    // of a part is stored per car.
    std::function<std::string(int)> ownedKey;
    std::function<int()> stored; ///< the stored choice of car 7
    std::function<Ref<engine::GameObject>(Garage&)> buyButton;
    std::function<std::vector<Ref<engine::GameObject>>(Garage&)> buttons;
};

// The table is built once and shared by the tests. Its callables capture nothing and get the
// garage as an argument, so none of them holds on to a garage from an earlier test.
const std::vector<PartKind>& partKinds() {
    static const std::vector<PartKind> kinds{
        {"colour", [](Garage& g, int id) { g.screen->updateColor(id); },
         [](Garage& g) { g.screen->buyColor(); }, keys::colorPurchased, [] { return StoredLook::colorOf(7); },
         [](Garage& g) { return g.buyColor; }, [](Garage& g) { return g.colorButtons; }},
        {"tyres", [](Garage& g, int id) { g.screen->updateTyres(id); },
         [](Garage& g) { g.screen->buyTyres(); }, keys::tyrePurchased, [] { return StoredLook::tyresOf(7); },
         [](Garage& g) { return g.buyTyres; }, [](Garage& g) { return g.tyreButtons; }},
        {"spoiler", [](Garage& g, int id) { g.screen->updateSpoiler(id); },
         [](Garage& g) { g.screen->buySpoiler(); }, keys::spoilerPurchased,
         [] { return StoredLook::spoilerOf(7); }, [](Garage& g) { return g.buySpoiler; },
         [](Garage& g) { return g.spoilerButtons; }},
    };
    return kinds;
}

} // namespace

// The rows sit on both sides of the price: 99 coins buy nothing and stay 99, 100 leave 0, and 250
// leave 250 - 100 = 150. Each row runs for colours, tyres and spoilers.
TEST(VT_Customization, BuyingCostsExactlyOneHundredAndNeedsTheWholePrice) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    for (const PartKind& kind : partKinds()) {
        for (auto [coins, bought, coinsAfter] :
             {Case{0, false, 0}, Case{99, false, 99}, Case{100, true, 0}, Case{250, true, 150}}) {
            SCOPED_TRACE(std::string(kind.name) + " with " + std::to_string(coins) + " coins");
            // Each row needs a world with clean preferences: the row with 250 coins expects
            // nothing stored, although the row with 100 has just bought the same part.
            TestWorld w;
            Garage g(w, coins);
            kind.choose(g, 2);
            EXPECT_TRUE(kind.buyButton(g)->activeSelf()) << "a part not owned offers the buy button";
            EXPECT_EQ(kind.stored(), 0) << "a preview is not stored";
            kind.buy(g);
            EXPECT_EQ(game::VT_SaveData::Instance().Coins(), coinsAfter);
            // The 2 expected here is the mark for an owned part, and only by coincidence also the
            // part id. The next test marks part 1 with the same 2.
            EXPECT_EQ(Preferences::getInt(kind.ownedKey(2)), bought ? 2 : 0);
            EXPECT_EQ(kind.stored(), bought ? 2 : 0);
            // A refusal shows the notice and leaves the buy button up; a purchase does the
            // reverse.
            EXPECT_EQ(g.tooPoor->activeSelf(), !bought);
            EXPECT_EQ(kind.buyButton(g)->activeSelf(), !bought);
            EXPECT_EQ(Garage::label(kind.buttons(g)[2]), bought ? "Purchased" : "Price:100");
            // Part 1 keeps its price, so buying part 2 must not relabel its neighbours.
            EXPECT_EQ(Garage::label(kind.buttons(g)[1]), "Price:100");
            EXPECT_EQ(Garage::label(kind.buttons(g)[0]), "Free") << "the car's own part is never sold";
        }
    }
}

// Choosing a part that needs no payment stores it immediately, without a buy call. The balance of
// 500 could pay for five parts, so an unchanged balance shows that nothing was charged.
TEST(VT_Customization, OwnedPartsAndTheFirstOfEachAreChosenForFree) {
    for (const PartKind& kind : partKinds()) {
        SCOPED_TRACE(kind.name);
        TestWorld w;
        // The argument 1 is the part and the value 2 is the owned mark; the two are not
        // interchangeable.
        Preferences::setInt(kind.ownedKey(1), 2); // bought earlier, on any car
        Garage g(w, 500);
        kind.choose(g, 1);
        EXPECT_FALSE(kind.buyButton(g)->activeSelf());
        EXPECT_EQ(kind.stored(), 1);
        kind.buy(g); // pressing buy on an owned part charges nothing
        kind.choose(g, 0);
        EXPECT_FALSE(kind.buyButton(g)->activeSelf());
        EXPECT_EQ(kind.stored(), 0);
        kind.buy(g);
        EXPECT_EQ(game::VT_SaveData::Instance().Coins(), 500);
        // Part 0 is free by its position in the list, and no ownership record is written for it.
        EXPECT_FALSE(Preferences::hasKey(kind.ownedKey(0)));
    }
}

TEST(VT_Customization, OpensWithTheCarsOwnColourAndItsStoredSpoiler) {
    TestWorld w;
    // The look is stored under car id 7, the ownership below under spoiler id 2 alone. Both are
    // written before the garage is built, as a previous visit would have left them.
    StoredLook::storeSpoiler(7, 2);
    Preferences::setInt(keys::spoilerPurchased(2), 2);
    Garage g(w, 0);
    EXPECT_EQ(g.ownColour->color, kOwnPaint);
    // Entry 0 of the colours holds the car's original paint, so choosing colour 0 returns the car
    // to it.
    EXPECT_EQ(g.screen->allColors.front(), kOwnPaint);
    EXPECT_EQ(g.car->spoilerShown(), "2");
    EXPECT_TRUE(g.screen->colorPosition);
    EXPECT_FALSE(g.buyColor->activeSelf());
    EXPECT_FALSE(g.buyTyres->activeSelf());
    EXPECT_EQ(Garage::label(g.colorButtons[3]), "Price:100");
    EXPECT_EQ(Garage::label(g.spoilerButtons[2]), "Purchased") << "bought in an earlier visit";
}

// Two parts are bought, three others are then previewed over them, and going back must drop just
// the previews. Colour returns from 4 to 2, tyres from 2 to 1, and the spoiler from 1 to 0 because
// none was bought.
TEST(VT_Customization, PreviewsShowOnTheCarAndBackPutsTheStoredLookBack) {
    TestWorld w;
    Garage g(w, 1000);
    g.screen->updateColor(2);
    g.screen->buyColor();
    g.screen->updateTyres(1);
    g.screen->buyTyres();

    g.screen->updateColor(4);
    EXPECT_EQ(g.paint(), StoredLook::kColors[4]) << "previewed on the car";
    EXPECT_EQ(g.other->paint->color, kOwnPaint) << "only the car on show";
    g.screen->updateTyres(2);
    EXPECT_EQ(g.car->tyresShown(), "2");
    g.screen->updateSpoiler(1);
    EXPECT_EQ(g.car->spoilerShown(), "1");

    g.screen->backBtn();
    EXPECT_EQ(g.paint(), StoredLook::kColors[2]);
    EXPECT_EQ(g.car->tyresShown(), "1");
    EXPECT_EQ(g.car->spoilerShown(), "0");
    EXPECT_EQ(g.showroom.backs, 1);
    // Two purchases at 100 each: 1000 - 200 = 800. The three previews cost nothing.
    EXPECT_EQ(game::VT_SaveData::Instance().Coins(), 800);
    EXPECT_EQ(StoredLook::colorOf(4), 0) << "car 4 keeps its own look";
}

// A rejected id leaves the previous choice active, and a buy call that follows still applies to
// that choice. That is why this test ends with one purchase and not with none.
TEST(VT_Customization, ChoicesOutsideTheListsChangeNothingAndCostNothing) {
    TestWorld w;
    Garage g(w, 1000);
    // Colour 3 is only previewed here. The first buyColor() in the loop, after id -1 was rejected,
    // buys it for 100; in later rounds it is owned, so the balance stays at 900.
    g.screen->updateColor(3);
    // One below the first id, one past the last colour, and one far outside.
    for (int id : {-1, 6, 99}) {
        SCOPED_TRACE(id);
        g.screen->updateColor(id);
        g.screen->buyColor();
        g.screen->updateTyres(id);
        g.screen->buyTyres();
        g.screen->updateSpoiler(id);
        g.screen->buySpoiler();
    }
    EXPECT_EQ(g.screen->activeColorID, 3);
    EXPECT_EQ(g.paint(), StoredLook::kColors[3]);
    EXPECT_EQ(game::VT_SaveData::Instance().Coins(), 900) << "only colour 3 was bought";
    EXPECT_EQ(g.car->tyresShown(), "0");
    EXPECT_TRUE(engine::logContains("is not on sale"));
}

TEST(VT_Customization, ACarWithoutARecordIsNotPaintedAndNothingBreaks) {
    TestWorld w;
    Garage g(w, 1000);
    // Only the index moves outside the two records; carObject still points at car 7. So no record
    // is found to paint, yet the purchase is stored under id 7.
    g.showroom.current = 5;
    g.screen->updateColor(2);
    g.screen->buyColor();
    g.screen->backBtn();
    EXPECT_EQ(g.paint(), kOwnPaint);
    EXPECT_EQ(StoredLook::colorOf(7), 2) << "the choice is still the car's";
}

// One frame closes half of the distance: the tyre view lies at x = 4, so the camera reaches 2 at
// scale 1 and stays at 0 when time is stopped.
TEST(VT_Customization, TheCameraEasesTowardTheActiveViewInScaledTime) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        TestWorld w;
        Garage g(w, 0);
        g.screen->tyres();
        engine::Time::setTimeScale(scale);
        w.step();
        // Put back after the single measured frame, so the scale affects nothing but the camera
        // step.
        engine::Time::setTimeScale(1.0f);
        EXPECT_NEAR(g.camera->transform().position().x, scale * 2.0f, 1e-4f);
        g.screen->setEnabled(false);
        // Disabling the screen is what reports the closing to the showroom, and it does so once.
        EXPECT_EQ(g.showroom.closes, 1);
    }
}

// No fake here: the real selection screen supplies the car, so the test covers the agreement
// between the two screens, from the choice of car to the way back.
TEST(VT_Customization, CustomizesTheCarOnShowOfTheCarSelectionScreen) {
    TestWorld w;
    game::VT_SaveData::Instance().setCoins(100);
    std::unique_ptr<CustomCar> first, second;
    Ref<game::VT_PlayerSelection> selection;
    Ref<VT_Customization> screen;
    Ref<engine::GameObject> selectionPanel;
    w.build([&] {
        first = std::make_unique<CustomCar>(w, "Paint car 10", 10, false);
        second = std::make_unique<CustomCar>(w, "Paint car 11", 11, false);
        selectionPanel = w.make("Selection panel");
        selectionPanel->setActive(false);
        selection = w.make("Selection")->addComponent<game::VT_PlayerSelection>();
        selection->Players.resize(2);
        selection->Players[0].playerID = 10;
        selection->Players[0].PlayerObject = first->car.get();
        selection->Players[1].playerID = 11;
        selection->Players[1].PlayerObject = second->car.get();
        // backBtn() ends in this transition, so the panel becoming active proves that the call
        // reached the selection screen.
        selection->backtoPlayerSelection.show = {selectionPanel};
        screen = w.make("Customization")->addComponent<VT_Customization>();
        screen->Players = {{{"Paint car 10"}}, {{"Paint car 11"}}};
        screen->allSpoilers = second->spoilers;
    });
    w.step();
    // Changed after both screens have started. The customization screen has to ask for the current
    // car when a part is chosen, not remember the one it opened with.
    selection->current = 1;
    screen->updateColor(5);
    screen->buyColor();
    EXPECT_EQ(second->paint->color, StoredLook::kColors[5]);
    EXPECT_EQ(first->paint->color, kOwnPaint);
    EXPECT_EQ(StoredLook::colorOf(11), 5);
    EXPECT_EQ(StoredLook::colorOf(10), 0);
    screen->backBtn();
    EXPECT_TRUE(selectionPanel->activeSelf());
    screen->setEnabled(false);
    // Closing the customization hands the camera back: the selection screen moves it to its
    // default position again.
    EXPECT_TRUE(selection->defaultPosition);
}
