// The reward table: every string grants its reward (the screens' steps reached through their live
// instances, played here by small stand-ins), near-miss spellings grant nothing, and the manager
// announces every grant.
#include "game/ads/RewardDispatch.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/ads/AdsTestFixture.h"
#include "game/ads/RewardTargets.h"
#include "game/state/VT_SaveData.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {

// Stand-ins for the screens of later parts of the game: each records the steps the dispatch calls.
using Calls = std::vector<std::string>;
inline Calls& calls() {
    static Calls c;
    return c;
}

// Takes two rewards in one component. Its steps are logged under the object's own name, so a test
// with two of them can tell which one was reached.
class StandInStunt : public engine::Component, public RespawnContinueReward, public DoubleCashReward {
    ENGINE_COMPONENT(StandInStunt, engine::Component)
public:
    void awake() override {
        RewardTargets<RespawnContinueReward>::join(*this, *this);
        RewardTargets<DoubleCashReward>::join(*this, *this);
    }
    void rewardRespawnContinue() override { calls().push_back(name() + ".continue"); }
    void rewardDoubleCash() override { calls().push_back(name() + ".doublecash"); }
};
ENGINE_REFLECT(StandInStunt) {}

// Kept apart from StandInStunt because "respawn" goes to two receivers, and one must be removable
// while the other lives on.
class StandInTriggers : public engine::Component, public RespawnTriggerReward {
    ENGINE_COMPONENT(StandInTriggers, engine::Component)
public:
    void awake() override { RewardTargets<RespawnTriggerReward>::join(*this, *this); }
    void rewardRespawn() override { calls().push_back("triggers.respawn"); }
};
ENGINE_REFLECT(StandInTriggers) {}

// Joins three rewards whose method names are easy to mix up. The prefixes "failed.", "complete."
// and "drift." record which interface the dispatch went through.
class StandInResults : public engine::Component,
                       public FailedScreenReward,
                       public CompleteScreenReward,
                       public DriftReward {
    ENGINE_COMPONENT(StandInResults, engine::Component)
public:
    void awake() override {
        RewardTargets<FailedScreenReward>::join(*this, *this);
        RewardTargets<CompleteScreenReward>::join(*this, *this);
        RewardTargets<DriftReward>::join(*this, *this);
    }
    void level_skip() override { calls().push_back("failed.level_skip"); }
    void double_failed() override { calls().push_back("failed.double_failed"); }
    void double_cash() override { calls().push_back("complete.double_cash"); }
    void drift_double() override { calls().push_back("drift.drift_double"); }
};
ENGINE_REFLECT(StandInResults) {}

// Gathers the menu rewards in one component. For "cash" the dispatch needs two calls: it reads
// rewardCashAmount() and passes the amount to GiveCash().
class StandInMenus : public engine::Component,
                     public ModeUnlockReward,
                     public TestDriveReward,
                     public ColourUnlockReward,
                     public CarPurchaseReward,
                     public DoubleLevelReward,
                     public CashReward {
    ENGINE_COMPONENT(StandInMenus, engine::Component)
public:
    // The amount behind the "cash" row of the reward table below, which expects
    // "panel.GiveCash(750)".
    int cash = 750;
    void awake() override {
        RewardTargets<ModeUnlockReward>::join(*this, *this);
        RewardTargets<TestDriveReward>::join(*this, *this);
        RewardTargets<ColourUnlockReward>::join(*this, *this);
        RewardTargets<CarPurchaseReward>::join(*this, *this);
        RewardTargets<DoubleLevelReward>::join(*this, *this);
        RewardTargets<CashReward>::join(*this, *this);
    }
    void unlockMode(int mode) override {
        calls().push_back("levels.unlockMode(" + std::to_string(mode) + ")");
    }
    void testdrive1() override { calls().push_back("garage.testdrive1"); }
    void rewardCash_unlock_color() override { calls().push_back("colours.rewardCash_unlock_color"); }
    void buyWithWatchVideo() override { calls().push_back("showroom.buyWithWatchVideo"); }
    void doubleTheReward() override { calls().push_back("controller.doubleTheReward"); }
    int rewardCashAmount() const override { return cash; }
    void GiveCash(int amount) override {
        calls().push_back("panel.GiveCash(" + std::to_string(amount) + ")");
    }
};
ENGINE_REFLECT(StandInMenus) {}

// A class of its own, because CarUnlockReward and ColourUnlockReward both declare
// rewardCash_unlock_color(). A component inheriting both would answer them with a single override,
// and the log could not tell "cars" from "color".
class StandInCarShop : public engine::Component, public CarUnlockReward {
    ENGINE_COMPONENT(StandInCarShop, engine::Component)
public:
    void awake() override { RewardTargets<CarUnlockReward>::join(*this, *this); }
    void rewardCash_unlock_color() override { calls().push_back("carshop.rewardCash_unlock_color"); }
};
ENGINE_REFLECT(StandInCarShop) {}

} // namespace game

namespace {

using game::AdCalls;
using game::calls;

// Builds a manager that pays without showing an ad and records the three things a grant can cause:
// screen steps in calls(), announcements in `announced`, and wallet changes in `cashUpdates`.
class RewardDispatchTest : public testing_support::AdsTestFixture {
protected:
    RewardDispatchTest() {
        // Steps recorded by the previous test would otherwise still be in the shared list.
        calls().clear();
        // With the cross-promotion switch on every reward is granted at once, through the same
        // RewardUser a watched ad runs.
        manager = makeManager([](AdCalls& a) { a.CheckCrossPromo = true; });
        AdCalls::OnRewardCompleted.add([this](std::string r) { announced.push_back(std::move(r)); });
        // The returned id is kept because the destructor needs it to remove this handler.
        cashEvents = game::VT_SaveData::allCashUpdate().add([this] { ++cashUpdates; });
    }
    // The handler uses this fixture's counter and the event is not owned by the fixture, so it
    // must be taken off before the fixture is gone.
    ~RewardDispatchTest() override { game::VT_SaveData::allCashUpdate().remove(cashEvents); }
    // Not part of the constructor, so that a test can do without screens or create its own set.
    // The object names matter: one test looks up "results" and "triggers" to destroy them.
    void makeScreens() {
        tw.build([&] {
            tw.make("stunt")->addComponent<game::StandInStunt>();
            tw.make("triggers")->addComponent<game::StandInTriggers>();
            tw.make("results")->addComponent<game::StandInResults>();
            tw.make("menus")->addComponent<game::StandInMenus>();
            tw.make("carshop")->addComponent<game::StandInCarShop>();
        });
    }
    // Reads the stored value itself, which shows that a reward has reached the preferences.
    int coins() const { return engine::Preferences::getInt("coins"); }

    AdCalls* manager = nullptr;
    std::vector<std::string> announced;
    int cashUpdates = 0;
    int cashEvents = 0;
};

TEST_F(RewardDispatchTest, EveryStringGrantsItsReward) {
    makeScreens();
    struct Case {
        const char* reward;
        int coins;                      // added to "coins"
        std::vector<std::string> steps; // screen steps called, in order
    };
    // Spelling decides: "Double_Cash" goes to the failed screen, "Double Cash" to the complete
    // screen and "doublecash" to the stunt. Rows with no coins and no steps are checked in the
    // loop by their announcement.
    const Case cases[] = {
        {"respawn", 0, {"stunt.continue", "triggers.respawn"}},
        {"Skip_Level", 0, {"failed.level_skip"}},
        {"Double_Cash", 0, {"failed.double_failed"}},
        {"Double Cash", 0, {"complete.double_cash"}},
        {"drift_double", 0, {"drift.drift_double"}},
        {"Mode3", 0, {"levels.unlockMode(3)"}},
        {"test_drive", 0, {"garage.testdrive1"}},
        {"CASH 1000", 1000, {}},
        {"CASH 2000", 2000, {}},
        {"CASH 3000", 3000, {}},
        {"CASH 4000", 4000, {}},
        {"CASH 5000", 5000, {}},
        {"CASH 6000", 6000, {}},
        {"CASH 2500", 2500, {}},
        {"CASH 15000", 15000, {}},
        {"CASH 25000", 25000, {}},
        {"CASH 35000", 35000, {}},
        {"CASH 10000", 10000, {}},
        {"CASH 20000", 20000, {}},
        {"CASH 30000", 30000, {}},
        {"CASH 40000", 40000, {}},
        {"CASH 100000", 100000, {}},
        {"CASH 50000", 50000, {}},
        {"Tesla_Cybertruck", 0, {}},
        {"police", 0, {}},
        {"bomb", 0, {}},
        {"stunt", 0, {}},
        {"color", 0, {"colours.rewardCash_unlock_color"}},
        {"cars", 0, {"carshop.rewardCash_unlock_color"}},
        {"buyWithWatchVideo", 0, {"showroom.buyWithWatchVideo"}},
        {"2xReward", 0, {"controller.doubleTheReward"}},
        {"doublecash", 0, {"stunt.doublecash"}},
        {"cash", 0, {"panel.GiveCash(750)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // The three records are cleared for each row, so a row can't pass on what an earlier one
        // left behind.
        calls().clear();
        announced.clear();
        cashUpdates = 0;
        // Coins add up over the table, so each row is measured by its difference. "CASH 2000"
        // follows "CASH 1000" and must raise the total from 1000 to 3000.
        const int before = coins();
        manager->RewardVideo(c.reward);
        EXPECT_FALSE(AdCalls::isadactivated); // granted without an ad
        EXPECT_EQ(coins() - before, c.coins);
        EXPECT_EQ(cashUpdates, c.coins ? 1 : 0); // through the Coins setter, once
        EXPECT_EQ(calls(), c.steps);
        // Exactly one announcement, carrying the string as it was requested.
        EXPECT_EQ(announced, std::vector<std::string>{c.reward});
    }
    // Looked at once after the whole table has run. The near-miss test checks the opposite, that
    // this key is absent when nothing was granted.
    EXPECT_EQ(engine::Preferences::getString("UnlockedPlayer10"), "Purchased");
}

TEST_F(RewardDispatchTest, NearMissesAndTheDeadEntriesGrantNothing) {
    makeScreens();
    // Starting from 40 instead of 0 exposes a wallet that was reset as well as one that was paid.
    // Writing the preference directly raises no cash update, so the counter is still 0 at the end.
    engine::Preferences::setInt("coins", 40);
    // The strings differ from real ones in case, spaces or underscores. "CASH 1001" shows that
    // amounts are matched as whole strings, not read as numbers. "SaveMe" and "DOUBLE CASH" are
    // listed in the table, yet they grant nothing and are not announced.
    for (const char* reward : {"cash 1000",
                               "CASH 1000 ",
                               " CASH 1000",
                               "CASH1000",
                               "CASH 1001",
                               "Cash",
                               "CASH",
                               "Respawn",
                               "skip_level",
                               "double cash",
                               "Double  Cash",
                               "double_cash",
                               "DOUBLE_CASH",
                               "mode3",
                               "Mode 3",
                               "Test_Drive",
                               "tesla_cybertruck",
                               "Police",
                               "BOMB",
                               "Color",
                               "Cars",
                               "buywithwatchvideo",
                               "2XReward",
                               "DoubleCash",
                               "Cash ",
                               "SaveMe",
                               "DOUBLE CASH",
                               "Mode4",
                               ""}) {
        SCOPED_TRACE(std::string("'") + reward + "'");
        calls().clear();
        announced.clear();
        manager->RewardVideo(reward);
        EXPECT_EQ(coins(), 40);
        EXPECT_TRUE(calls().empty());
        EXPECT_TRUE(announced.empty());
        EXPECT_EQ(manager->reward, reward); // kept after the dispatch
    }
    EXPECT_FALSE(engine::Preferences::hasKey("UnlockedPlayer10"));
    // Never reset inside the loop, so this one check covers every string in the list.
    EXPECT_EQ(cashUpdates, 0);
}

TEST_F(RewardDispatchTest, AScreenThatIsGoneGetsNothingAndTheOthersStillWork) {
    makeScreens();
    tw->destroy(tw->find("results"));
    tw->destroy(tw->find("triggers"));
    // Lets a frame pass after the destroy calls, before the rewards are asked for.
    tw.step();
    manager->RewardVideo("Skip_Level");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(announced.empty());  // nothing granted, nothing announced
    manager->RewardVideo("respawn"); // the continue part still runs; the triggers' part is skipped
    EXPECT_EQ(calls(), std::vector<std::string>{"stunt.continue"});
    // Cash needs no screen, so it is paid whichever screens are gone.
    manager->RewardVideo("CASH 2500");
    EXPECT_EQ(coins(), 2500);
}

TEST_F(RewardDispatchTest, ACashRewardIntoANearlyFullWalletFillsItAndStops) {
    // A long-time player's wallet near the top of what it can hold: a paid reward fills it, never
    // wraps it round to a debt.
    for (const char* reward : {"CASH 1000", "CASH 100000"}) {
        SCOPED_TRACE(reward);
        // Only 10 coins of room are left, so either reward would run past the largest int if it
        // were simply added.
        engine::Preferences::setInt("coins", std::numeric_limits<int>::max() - 10);
        cashUpdates = 0;
        manager->RewardVideo(reward);
        EXPECT_EQ(coins(), std::numeric_limits<int>::max());
        // The update is sent once even though the wallet could take only part of the reward.
        EXPECT_EQ(cashUpdates, 1);
        // Now there is no room at all; the sum must stay at the maximum.
        manager->RewardVideo(reward);
        EXPECT_EQ(coins(), std::numeric_limits<int>::max()) << "a full wallet stays full";
    }
}

// Both objects join the same reward, and only the later one gets the step. The object name in the
// log tells them apart, and the exact list shows that the first was not called as well.
TEST_F(RewardDispatchTest, TheLastScreenCreatedIsTheOneThatAsked) {
    tw.build([&] {
        tw.make("first stunt")->addComponent<game::StandInStunt>();
        tw.make("second stunt")->addComponent<game::StandInStunt>();
    });
    manager->RewardVideo("doublecash");
    EXPECT_EQ(calls(), std::vector<std::string>{"second stunt.doublecash"});
}

TEST_F(RewardDispatchTest, AWatchedAdPaysThroughTheSameTable) {
    // Switching this off after start-up sends the next request through a real showing on the fake
    // network, not the immediate grant the fixture sets up.
    manager->CheckCrossPromo = false;
    // Gives the rewarded ad frames to load; the assertion below stops the test if it has not.
    tw.step(2);
    ASSERT_TRUE(manager->rewardedAd->isLoaded());
    manager->RewardVideo("CASH 2500");
    EXPECT_TRUE(AdCalls::isadactivated);
    // While the ad is showing, nothing has been paid yet.
    EXPECT_EQ(coins(), 0);
    fake.finishShowing();
    // The network's callbacks are drained once per frame, so the reward arrives with this step and
    // not inside finishShowing().
    tw.step();
    EXPECT_EQ(coins(), 2500);
    EXPECT_EQ(cashUpdates, 1);
    EXPECT_EQ(announced, std::vector<std::string>{"CASH 2500"});
}

// Uses no fixture: the list of strings can be read without a world or a manager.
TEST(RewardDispatchTable, ListsEveryStringOnce) {
    const auto strings = game::RewardDispatch::strings();
    // A set drops duplicates, so equal sizes mean that no string is listed twice.
    std::set<std::string_view> unique(strings.begin(), strings.end());
    EXPECT_EQ(unique.size(), strings.size());
    EXPECT_EQ(strings.front(), "respawn");
    // Positions count from 0 and are fixed here, so adding or removing an entry ahead of these two
    // breaks the test. They are the listed strings that the near-miss test expects to grant
    // nothing.
    EXPECT_EQ(strings[24], "SaveMe");
    EXPECT_EQ(strings[25], "DOUBLE CASH");
}

} // namespace
