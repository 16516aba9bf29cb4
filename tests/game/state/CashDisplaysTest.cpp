/*
 * Checks the widgets that show a balance and how each learns of a change. Some repaint inside the
 * notification raised by a setter or by the manager, some pick up direct preference writes on a
 * later frame, and some count up to the new figure. The tests build widgets in a TestWorld, change
 * a balance by one of these routes and read the text, stepping frames only where the route needs
 * it. Listener counts show that a hidden widget has let go of its notification. The last test
 * covers how numbered preference keys are put together.
 */
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/state/CashUpdate.h"
#include "game/state/Coin_Amount.h"
#include "game/state/CoinsAmount.h"
#include "game/state/CountingFigure.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "game/state/cashUpdate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Preferences;
using engine::Text;
using game::VT_SaveData;
using testing_support::TestWorld;

namespace {

/// A CashUpdate on its own object with both text widgets wired.
struct CashFixture {
    // Plain pointers to objects that live in the world, so a fixture must not be used after its
    // TestWorld has gone.
    game::CashUpdate* display = nullptr;
    Text* cashText = nullptr;
    Text* gemsText = nullptr;
    CashFixture(TestWorld& w, bool cash, bool gems) {
        w.build([&] {
            auto* o = w.make("Wallet");
            cashText = w.make("Cash", o)->addComponent<Text>();
            gemsText = w.make("Gems", o)->addComponent<Text>();
            display = o->addComponent<game::CashUpdate>();
            display->CashText = cashText;
            display->GemsText = gemsText;
            // The flags are set in the same build as the component, before the first step, because
            // they decide which notification it listens to.
            display->cash = cash;
            display->gems = gems;
        });
    }
};

} // namespace

TEST(CashUpdate, RepaintsEveryEnabledTextInsideTheSetter) {
    TestWorld w;
    CashFixture one(w, true, false);
    CashFixture two(w, true, false);
    CashFixture off(w, true, false);
    w.step();
    off.display->setEnabled(false);
    // A marker text: a disabled display that still listened would overwrite it with "340".
    off.cashText->text = "untouched";
    VT_SaveData::Instance().setCoins(340);
    // No frame has run since the write: the notification did it.
    EXPECT_EQ(one.cashText->text, "340");
    EXPECT_EQ(two.cashText->text, "340");
    EXPECT_EQ(off.cashText->text, "untouched");
}

TEST(CashUpdate, BothFlagsShowOnlyCashAndListenOnlyToCash) {
    TestWorld w;
    CashFixture both(w, true, true);
    // A stored gem count makes the empty gems text meaningful: the widget had something to show
    // and left it out because cash comes first.
    Preferences::setInt("gems", 9);
    w.step();
    EXPECT_EQ(both.cashText->text, "0");
    EXPECT_EQ(both.gemsText->text, "");
    EXPECT_EQ(VT_SaveData::allGemsUpdate().size(), 0u);
    EXPECT_EQ(VT_SaveData::allCashUpdate().size(), 1u);
}

TEST(CashUpdate, GemsDisplayAndUnsubscribeOnDisable) {
    TestWorld w;
    CashFixture gems(w, false, true);
    w.step();
    VT_SaveData::Instance().setGems(12);
    EXPECT_EQ(gems.gemsText->text, "12");
    gems.display->gameObject().setActive(false);
    // Hiding the object is enough to drop the subscription; the component itself was not disabled.
    EXPECT_EQ(VT_SaveData::allGemsUpdate().size(), 0u);
}

TEST(CashUpdate, DirectWritesShowByTheNextFrame) {
    TestWorld w;
    CashFixture cash(w, true, false);
    w.step();
    Preferences::setInt("coins", 77); // as the stunt result screens write it
    // A direct write raises no notification, so the old figure stands until a frame runs.
    EXPECT_EQ(cash.cashText->text, "0");
    w.step();
    EXPECT_EQ(cash.cashText->text, "77");
}

TEST(cashUpdate, ShowsCashWhateverTheNotificationCarries) {
    TestWorld w;
    Text* text = nullptr;
    game::GamePlayDataManager* manager = nullptr;
    w.build([&] {
        auto* o = w.make("LevelListCash");
        text = o->addComponent<Text>();
        o->addComponent<game::cashUpdate>()->CashText = text;
        manager = w.make("GamePlayDataManager")->addComponent<game::GamePlayDataManager>();
    });
    // No step runs in this test, so each change of text comes from the notification or from
    // showing the object again. The widget reads "Cash" itself and ignores the amount that the
    // notification carries.
    Preferences::setInt("Cash", 5000);
    manager->updateCash(); // raises with cash = 0
    EXPECT_EQ(text->text, "5000");
    text->gameObject().setActive(false);
    EXPECT_TRUE(game::GamePlayDataManager::onPurchaseCar().empty());
    // Hidden, it misses a purchase; shown again, it shows the balance without waiting for the next.
    Preferences::setInt("Cash", 3500);
    manager->updateCash();
    EXPECT_EQ(text->text, "5000");
    text->gameObject().setActive(true);
    EXPECT_EQ(text->text, "3500");
}

TEST(CoinsAmount, SeedsTheKeyOnStartAndBothShowGoldAmount) {
    TestWorld w;
    Text* coinsText = nullptr;
    Text* coinText = nullptr;
    w.build([&] {
        coinsText = w.make("A")->addComponent<Text>();
        coinsText->gameObject().addComponent<game::CoinsAmount>()->CashAmount = coinsText;
        coinText = w.make("B")->addComponent<Text>();
        coinText->gameObject().addComponent<game::Coin_Amount>()->CashAmount = coinText;
    });
    EXPECT_FALSE(Preferences::hasKey("GoldAmount"));
    // The start, not the build, creates the key.
    w.step();
    EXPECT_TRUE(Preferences::hasKey("GoldAmount"));
    // The step above has already shown the first balance, so this change runs as a count and needs
    // the full kSeconds to land on 1150.
    Preferences::setInt("GoldAmount", 1150);
    // Both count to the new balance.
    w.advance(game::CountingFigure::kSeconds);
    EXPECT_EQ(coinsText->text, "1150");
    EXPECT_EQ(coinText->text, "1150");
}

TEST(Keys, CompositeKeysHaveNoSeparatorOrLeadingZeros) {
    struct Case {
        std::string got;
        const char* want;
    };
    // The number follows the name directly, and 10 and 12 cover two digits. Saved values are found
    // by these exact strings, so another format would lose them.
    for (const auto& [got, want] :
         {Case{game::keys::car(3), "car3"}, Case{game::keys::UnlockedPlayer(10), "UnlockedPlayer10"},
          Case{game::keys::color(0), "color0"}, Case{game::keys::unlockedCar(12), "unlockedCar12"},
          Case{game::keys::PlayerTyres(4), "PlayerTyres4"}}) {
        EXPECT_EQ(got, want);
    }
}
