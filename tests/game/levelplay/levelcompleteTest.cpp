#include "game/ads/RewardDispatch.h"
#include "tests/game/levelplay/ResultScreenFixture.h"

#include <limits>
#include <set>

using engine::Preferences;
using results_test::coins;
using results_test::Results;
using testing_support::TestWorld;
namespace keys = game::keys;

TEST(levelcomplete, TheRewardFollowsTheCoinsAndTheRespawns) {
    struct Case {
        int base, coins, respawns;
        int reward, stars;
    };
    for (const Case& c : {Case{300, 5, 0, 1500, 3},
                          {300, 0, 0, 300, 3}, // no coins: the base alone
                          {300, 1, 1, 0, 2},   // 1 / 2 is 0
                          {300, 0, 1, 300, 2},
                          {300, 4, 1, 600, 2},
                          {300, 5, 1, 600, 2},
                          {300, 2, 2, 0, 1}, // 2 / 3 is 0
                          {300, 7, 5, 600, 1},
                          {430, 0, 9, 430, 1},
                          {243, 3, -1, 243, 1}}) { // a stored count below 0 is "any other value"
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.respawns) + " respawns");
        const auto outcome = game::levelcomplete::rewardFor(c.base, c.coins, c.respawns);
        EXPECT_EQ(outcome.reward, c.reward);
        EXPECT_EQ(outcome.stars, c.stars);
    }
    // A tampered store cannot wrap the reward round to a debt.
    EXPECT_EQ(game::levelcomplete::rewardFor(430, 2'000'000'000, 0).reward, std::numeric_limits<int>::max());
}

TEST(levelcomplete, ShowingTheScreenAfterTheFinishPaysAndShowsTheStars) {
    struct Case {
        int coinscount, failtime;
        std::vector<bool> stars;
    };
    for (const Case& c : {Case{0, 0, {true, true, true}},
                          {5, 0, {true, true, true}},
                          {6, 1, {true, true, false}},
                          {9, 2, {true, false, false}}}) {
        SCOPED_TRACE(std::to_string(c.coinscount) + "/" + std::to_string(c.failtime));
        TestWorld w;
        Results r(w);
        auto* screen = r.completeScreen();
        Preferences::setInt(keys::coinscount, c.coinscount);
        Preferences::setInt(keys::failtime, c.failtime);
        Preferences::setInt(keys::coins, 1000);
        r.stunt->wing = true;
        r.show(*screen);

        EXPECT_EQ(game::levelcomplete::instance.get(), screen);
        const int reward = screen->levelreward;
        const int divisor = c.failtime == 0 ? 1 : c.failtime == 1 ? 2 : 3;
        const int factor = c.coinscount == 0 ? 1 : c.coinscount / divisor;
        EXPECT_EQ(reward % factor, 0);
        EXPECT_GE(reward, 243 * factor);
        EXPECT_LE(reward, 430 * factor);
        EXPECT_EQ(coins(), 1000 + reward + c.coinscount);
        EXPECT_EQ(screen->levelcomCoins->text, std::to_string(reward));
        EXPECT_EQ(screen->coinsCollected->text, std::to_string(c.coinscount));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(screen->stars[i]->activeSelf(), c.stars[i]) << "star " << i;
        }
    }
}

TEST(levelcomplete, TheBaseRewardIsDrawnFromTheWholeRange) {
    TestWorld w;
    Results r(w);
    auto* screen = r.completeScreen();
    r.show(*screen); // not after a finish: nothing paid yet
    ASSERT_EQ(coins(), 0);
    w->random().seed(18);
    std::set<int> drawn;
    for (int i = 0; i < 3000; ++i) {
        screen->levelcompletefunc();
        drawn.insert(screen->levelreward);
    }
    EXPECT_EQ(*drawn.begin(), 243);
    EXPECT_EQ(*drawn.rbegin(), 430);
    EXPECT_EQ(drawn.size(), size_t{430 - 243 + 1});
}

TEST(levelcomplete, NothingIsPaidUnlessTheControllerShowedTheScreen) {
    for (bool withController : {true, false}) {
        TestWorld w;
        Results r(w);
        auto* screen = r.completeScreen();
        Preferences::setInt(keys::coinscount, 4);
        if (!withController) {
            game::Custom::instance = nullptr;
        }
        r.show(*screen); // wing is false
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(screen->levelcomCoins->text, "");
        EXPECT_FALSE(screen->stars[0]->activeSelf());
        EXPECT_EQ(game::levelcomplete::instance.get(), screen);
    }
}

TEST(levelcomplete, TheRewardIsPaidOncePerRun) {
    TestWorld w;
    Results r(w);
    auto* screen = r.completeScreen();
    Preferences::setInt(keys::coinscount, 2);
    r.stunt->wing = true;
    r.show(*screen);
    const int paid = coins();
    ASSERT_GT(paid, 0);
    screen->gameObject().setActive(false);
    w.step();
    r.show(*screen);
    EXPECT_EQ(coins(), paid);
}

TEST(levelcomplete, DoublingPaysTwiceTheShownAmountOnce) {
    struct Case {
        const char* reward; // the ad watched
        bool failedAmount;  // the failed screen's button set islevelfail first
        const char* shown;  // the amount doubled
        int paid;           // on top of what was there
        const char* after;  // both texts
    };
    for (const Case& c : {Case{"Double Cash", false, "600", 1200, "1200"},
                          {"Double Cash", true, "35", 70, "70"},
                          {"doublecash", false, "250", 500, "500"}}) {
        SCOPED_TRACE(c.reward);
        TestWorld w;
        Results r(w);
        auto* screen = r.completeScreen();
        r.show(*screen);
        screen->levelcomCoins->text = c.failedAmount ? "999" : c.shown;
        screen->levelfailecoins->text = c.failedAmount ? c.shown : "999";
        if (c.failedAmount) {
            screen->levelfailed();
        }
        Preferences::setInt(keys::coins, 100);
        if (std::string(c.reward) == "Double Cash") {
            screen->double_coins(); // the button asks for the ad; the stand-in grants it at once
        } else {
            EXPECT_TRUE(game::RewardDispatch::grant(c.reward)); // the stunt controller's button
        }
        EXPECT_EQ(coins(), 100 + c.paid);
        EXPECT_EQ(screen->levelcomCoins->text, c.after);
        EXPECT_EQ(screen->levelfailecoins->text, c.after);
        EXPECT_FALSE(screen->coins2xbutton->activeSelf());
        EXPECT_FALSE(screen->coins2xbutton1->activeSelf());

        // The other doubling ad afterwards pays nothing: the amount is doubled already.
        game::RewardDispatch::grant("Double Cash");
        game::RewardDispatch::grant("doublecash");
        EXPECT_EQ(coins(), 100 + c.paid);
        EXPECT_EQ(screen->levelcomCoins->text, c.after);
    }
}

TEST(levelcomplete, AShownAmountThatIsNotANumberPaysNothing) {
    for (const char* shown : {"", "12 coins", "1,200", " 5"}) {
        SCOPED_TRACE(std::string("'") + shown + "'");
        TestWorld w;
        Results r(w);
        auto* screen = r.completeScreen();
        r.show(*screen);
        screen->levelcomCoins->text = shown;
        screen->double_cash();
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(screen->levelcomCoins->text, shown);
        EXPECT_TRUE(engine::logContains("not an amount; nothing paid"));
    }
}

TEST(levelcomplete, OnlyTheCompleteScreensDoublingStringsDoubleIt) {
    TestWorld w;
    Results r(w);
    auto* screen = r.completeScreen();
    r.show(*screen);
    screen->levelcomCoins->text = "300";
    for (const char* reward : {"", "DOUBLE CASH", "Double_Cash", "2xReward", "drift_double"}) {
        SCOPED_TRACE(std::string("'") + reward + "'");
        r.ads->RewardVideo(reward);
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(screen->levelcomCoins->text, "300");
        EXPECT_TRUE(screen->coins2xbutton->activeSelf());
    }
}

TEST(levelcomplete, TheStuntControllersFinishShowsTheScreenThatPays) {
    TestWorld w;
    Results r(w);
    auto* screen = r.completeScreen();
    r.stunt->LevelCompleteDialogue = &screen->gameObject();
    Preferences::setInt(keys::coinscount, 3);
    Preferences::setInt(keys::failtime, 1);
    r.stunt->Level_Completed();
    w.advance(0.1f);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(coins(), 0);
    w.advance(0.2f); // the controller's two short waits, then the screen's first frame
    ASSERT_TRUE(screen->gameObject().activeSelf());
    EXPECT_TRUE(r.stunt->wing);
    EXPECT_GE(screen->levelreward, 243); // 3 / 2 = 1 times the base
    EXPECT_LE(screen->levelreward, 430);
    EXPECT_EQ(coins(), screen->levelreward + 3);
    EXPECT_TRUE(screen->stars[1]->activeSelf());
    EXPECT_FALSE(screen->stars[2]->activeSelf());
}
