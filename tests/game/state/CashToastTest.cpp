// The note of a payment: the wallet tells every payment that added cash, and a screen's note shows
// "+N WORD" for a while, adding up payments into the same wallet.
#include "game/state/CashToast.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

using engine::Preferences;
using game::CashToast;
using game::Wallet;
using testing_support::TestWorld;

namespace {

/// A note on its own object with its card and text.
struct ToastFixture {
    CashToast* toast = nullptr;
    engine::GameObject* card = nullptr;
    engine::Text* text = nullptr;
    explicit ToastFixture(TestWorld& w) {
        w.build([&] {
            engine::GameObject* holder = w.make("CashToast");
            card = w.make("Card", holder);
            text = w.make("Text", card)->addComponent<engine::Text>();
            toast = holder->addComponent<CashToast>();
            toast->card = card;
            toast->label = text;
        });
    }
};

} // namespace

TEST(Wallet, TellsEachPaymentByTheAmountTheBalanceRose) {
    TestWorld w;
    std::vector<std::pair<std::string, int>> heard;
    const int id =
        Wallet::paid().add([&](const std::string& key, int amount) { heard.emplace_back(key, amount); });
    constexpr int kMax = std::numeric_limits<int>::max();
    Preferences::setInt(game::keys::Cash, kMax - 40);
    Wallet::pay(game::keys::GoldAmount, 150);
    Wallet::pay(game::keys::coins, 2500);
    Wallet::pay(game::keys::Cash, 100); // only 40 fit
    Wallet::pay(game::keys::Cash, 100); // full: nothing added, nothing told
    Wallet::pay(game::keys::gems, 0);
    Wallet::pay(game::keys::GoldAmount, -500); // refused
    Wallet::paid().remove(id);
    const std::vector<std::pair<std::string, int>> want = {
        {"GoldAmount", 150}, {"coins", 2500}, {"Cash", 40}};
    EXPECT_EQ(heard, want);
}

TEST(CashToast, NamesEachWalletsCashInItsNote) {
    struct Case {
        const char* key;
        int amount;
        const char* note;
    };
    for (auto [key, amount, note] :
         {Case{"GoldAmount", 150, "+150 CASH"}, Case{"Cash", 100, "+100 CASH"},
          Case{"coins", 2500, "+2500 COINS"}, Case{"gems", 2, "+2 GEMS"}, Case{"keys", 1, "+1 keys"}}) {
        EXPECT_EQ(CashToast::noteFor(key, amount), note);
    }
}

TEST(CashToast, APaymentShowsItsNoteForAWhileAndSameWalletPaymentsAddUp) {
    TestWorld w;
    ToastFixture note(w);
    w.step();
    EXPECT_FALSE(note.card->activeSelf());

    Wallet::pay(game::keys::GoldAmount, 150);
    EXPECT_TRUE(note.card->activeSelf());
    EXPECT_EQ(note.text->text, "+150 CASH");
    w.advance(note.toast->seconds * 0.5f);
    Wallet::pay(game::keys::GoldAmount, 1000);
    EXPECT_EQ(note.text->text, "+1150 CASH");
    // Another wallet starts a note of its own.
    Wallet::pay(game::keys::coins, 500);
    EXPECT_EQ(note.text->text, "+500 COINS");
    w.advance(note.toast->seconds * 0.9f);
    EXPECT_TRUE(note.card->activeSelf()) << "the last payment keeps it up for its full time";
    w.advance(note.toast->seconds * 0.2f);
    EXPECT_FALSE(note.card->activeSelf());

    // After it went down, a payment into the same wallet starts from nothing again.
    Wallet::pay(game::keys::coins, 20);
    EXPECT_EQ(note.text->text, "+20 COINS");
}

TEST(CashToast, AHiddenScreenHearsNothingAndOpensWithoutAnOldNote) {
    TestWorld w;
    ToastFixture note(w);
    w.step();
    Wallet::pay(game::keys::GoldAmount, 150);
    ASSERT_TRUE(note.card->activeSelf());
    note.toast->gameObject().setActive(false);
    EXPECT_TRUE(Wallet::paid().empty());
    Wallet::pay(game::keys::GoldAmount, 300);
    note.toast->gameObject().setActive(true);
    EXPECT_FALSE(note.card->activeSelf());
    EXPECT_EQ(note.text->text, "+150 CASH");
}

TEST(CashToast, NotesRunOnRealTimeWhileTheGameClockStandsStill) {
    TestWorld w;
    ToastFixture note(w);
    w.step();
    w.world().setTimeScale(0.0f); // a speed camera's photo
    Wallet::pay(game::keys::GoldAmount, 150);
    w.advance(note.toast->seconds + 0.1f);
    EXPECT_FALSE(note.card->activeSelf());
}
