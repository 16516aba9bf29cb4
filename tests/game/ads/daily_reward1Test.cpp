// The seven-day calendar with the device clock moved by hand: which day opens when, what each day
// asks the ad manager for, what a claim stores, and the week starting again after day 7.
#include "game/ads/daily_reward1.h"
#include "engine/prefs/DateTimeText.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/AdsTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace std::chrono_literals;
using game::daily_reward1;

// Fixture with a calendar of seven wired day buttons. A claim runs the whole path: click, the
// day's method, the ad request, the fake ad finishing, then the reward a few steps later. Progress
// lives in the preferences "current_button" and "date", so a test can put the calendar in any
// state by writing both before open().
class daily_reward1Test : public testing_support::AdsTestFixture {
protected:
    daily_reward1Test() {
        manager = makeManager();
        // An evening at 20:00.
        tw.device().setNow(engine::FakeDevice::kStartTime + 8h);
        tw.build([&] {
            engine::Canvas* canvas = engine::makeCanvas(tw.world(), "Canvas");
            panel = engine::makePanel(tw.world(), canvas, "Calendar", {0, 0, 1000, 500}, {0, 0, 0, 1});
            calendar = panel->gameObject().addComponent<daily_reward1>();
            using Op = void (daily_reward1::*)();
            // Index k serves day k + 1. The first method carries no number, so the names run one
            // behind again: button3 belongs to day 4.
            const std::array<Op, 7> ops = {&daily_reward1::button,  &daily_reward1::button1,
                                           &daily_reward1::button2, &daily_reward1::button3,
                                           &daily_reward1::button4, &daily_reward1::button5,
                                           &daily_reward1::button6};
            for (int k = 0; k < 7; ++k) {
                engine::Button* b = engine::makeButton(tw.world(), panel, "Day " + std::to_string(k + 1),
                                                       {10.0f + 140.0f * static_cast<float>(k), 10, 120, 200},
                                                       "", {1, 1, 1, 1});
                // Highlight has to be made before Claimed, because highlighted() and marked() find
                // them by position, as child 0 and child 1.
                engine::makePanel(tw.world(), b, "Highlight", {0, 0, 120, 200}, {1, 1, 0, 1})
                    ->gameObject()
                    .setActive(false);
                engine::makePanel(tw.world(), b, "Claimed", {0, 0, 120, 200}, {0, 1, 0, 1})
                    ->gameObject()
                    .setActive(false);
                // The method pointer is captured by value because ops is gone once the build
                // function returns, long before a click.
                b->onClick.addListener([c = engine::Ref<daily_reward1>(calendar),
                                        op = ops[static_cast<size_t>(k)]] { (c.get()->*op)(); });
                calendar->buttons.emplace_back(b);
            }
            calendar->you_have = tw.make("YouHave", &panel->gameObject());
            calendar->adsunavilable = tw.make("AdsUnavailable", &panel->gameObject());
        });
        // Both notices start hidden, so finding one active later means that a press showed it.
        calendar->you_have->setActive(false);
        calendar->adsunavilable->setActive(false);
        panel->gameObject().setActive(false);
    }

    // The panel is switched off first so that each call is a fresh opening, the moment at which
    // the calendar decides which day is due.
    void open() {
        panel->gameObject().setActive(false);
        panel->gameObject().setActive(true);
    }
    // Takes the day as 1 to 7 and subtracts one for the list. There is no range check.
    engine::Button& day(int d) { return *calendar->buttons[static_cast<size_t>(d - 1)]; }
    bool highlighted(int d) { return day(d).gameObject().child(0)->activeSelf(); }
    bool marked(int d) { return day(d).gameObject().child(1)->activeSelf(); }
    /// The day a player can press now (1..7), or 0 when none.
    int claimableDay() {
        // The search goes on after a hit, so a second pressable day is reported instead of hidden.
        // It also checks on the way that the highlight is lit on the pressable day and dark on the
        // others.
        int found = 0;
        for (int d = 1; d <= 7; ++d) {
            if (day(d).canAct()) {
                EXPECT_EQ(found, 0) << "days " << found << " and " << d << " are both claimable";
                EXPECT_TRUE(highlighted(d)) << "day " << d;
                found = d;
            } else {
                EXPECT_FALSE(highlighted(d)) << "day " << d;
            }
        }
        return found;
    }
    /// Presses day `d` as a finger would and watches its ad to the end.
    void claimAndWatch(int d) {
        // A failed ASSERT leaves only this helper; the calling test carries on, so later failures
        // there may just follow from this one.
        ASSERT_TRUE(day(d).canAct()) << "day " << d;
        day(d).click();
        ASSERT_TRUE(game::AdCalls::isadactivated);
        ASSERT_TRUE(fake.finishShowing());
        tw.step(3); // the reward, and the next ad loaded
    }
    // Has to run before the press it is meant to affect. Holding network A's answer comes first,
    // so that dropping the loaded ad is not made good by a new load.
    void noAdsAvailable() {
        fake.setLoadAnswer(engine::AdNetwork::A, engine::FakeAdNetworks::Answer::Hold);
        manager->rewardedAd.reset();
        tw.device().setSystemMemoryMB(900); // network A only, and nothing loaded
    }

    game::AdCalls* manager = nullptr;
    engine::Image* panel = nullptr;
    daily_reward1* calendar = nullptr;
};

TEST_F(daily_reward1Test, TheFirstOpeningOffersDayOneOnly) {
    open();
    EXPECT_EQ(claimableDay(), 1);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_FALSE(marked(d)) << "day " << d;
    }
    // The field counts from 0 while the preference of the same name stores days from 1, so day 1
    // is 0 here and 1 there.
    EXPECT_EQ(calendar->current_button, 0);
}

TEST_F(daily_reward1Test, TheNextDayOpensTwentyFourHoursAfterTheClaim) {
    open();
    claimAndWatch(1);
    EXPECT_EQ(engine::Preferences::getInt("coins"), 1000);
    EXPECT_EQ(engine::Preferences::getInt("current_button"), 2);
    const auto claimed = engine::decodeDateTime(engine::Preferences::getString("date"));
    ASSERT_TRUE(claimed.has_value());
    // The rows below count from claimTime, read after the ad. This check keeps it within a second
    // of the stored claim.
    EXPECT_LT(std::chrono::abs(*claimed - tw.device().now()), 1s);
    const auto claimTime = tw.device().now();

    struct Case {
        std::chrono::seconds sinceClaim;
        int claimable;
    };
    // What counts is whole days since the claim: 23 h 59 min 59 s gives 0 and opens nothing, 24 h
    // gives 1 and opens day 2. 72 h gives 3 but still offers day 2 alone. The last row would catch
    // code that looked at the size of the gap without its sign.
    const Case cases[] = {
        {0s, 0},
        {23h + 59min, 0},       // 19:59 the next evening
        {23h + 59min + 59s, 0}, // whole days only
        {24h, 2},               // 20:00: day 2
        {72h, 2},               // missed days are not lost, and do not pile up
        {-1h, 0},               // clock set back: a negative wait opens nothing
        {-(24h + 1s), 0},       // far back: still nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sinceClaim.count()) + " s after the claim");
        // Sets an absolute time, so the rows do not build on one another and can go backwards.
        tw.device().setNow(claimTime + c.sinceClaim);
        open();
        EXPECT_EQ(claimableDay(), c.claimable);
        EXPECT_TRUE(marked(1));
        EXPECT_FALSE(day(1).canAct()) << "a claimed day is never pressable";
    }
}

TEST_F(daily_reward1Test, AWeekOfClaimsPaysEachDayAndStartsAgainAtDayOne) {
    struct Day {
        const char* reward;
        int storedNext;
        int coinsAfter;
    };
    // coinsAfter is the running total: 1000 + 2500 = 3500, + 5000 = 8500, + 15000 = 23500, + 25000
    // = 48500, + 35000 = 83500. Day 7 gives the car and no coins, so the total stays, and the
    // stored day goes back to 1.
    const Day week[7] = {
        {"CASH 1000", 2, 1000},         {"CASH 2500", 3, 3500},   {"CASH 5000", 4, 8500},
        {"CASH 15000", 5, 23500},       {"CASH 25000", 6, 48500}, {"CASH 35000", 7, 83500},
        {"Tesla_Cybertruck", 1, 83500},
    };
    // One scene for the whole week, the panel shown once a day.
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        open();
        ASSERT_EQ(claimableDay(), d);
        for (int before = 1; before < d; ++before) {
            EXPECT_TRUE(marked(before)) << "day " << before;
        }
        claimAndWatch(d);
        const Day& expected = week[d - 1];
        EXPECT_EQ(manager->reward, expected.reward);
        EXPECT_EQ(engine::Preferences::getInt("current_button"), expected.storedNext);
        EXPECT_EQ(engine::Preferences::getInt("coins"), expected.coinsAfter);
        EXPECT_TRUE(marked(d));
        EXPECT_FALSE(day(d).canAct());
        // The claim was made before this point, so a full day has passed at the next open() and
        // the following day is due.
        tw.device().advance(24h);
    }
    EXPECT_EQ(engine::Preferences::getString("UnlockedPlayer10"), "Purchased");

    // 24 hours after day 7, in the same scene: day 1 again, all seven back to unclaimed.
    open();
    EXPECT_EQ(claimableDay(), 1);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_FALSE(marked(d)) << "day " << d;
        // Unmarking alone would not be enough: the buttons pressed during the past week must also
        // be enabled for the new one.
        EXPECT_TRUE(day(d).enabled()) << "day " << d;
    }
    claimAndWatch(1);
    EXPECT_EQ(manager->reward, "CASH 1000");
    EXPECT_EQ(engine::Preferences::getInt("current_button"), 2);
    // 83500 from the first week plus 1000 for day 1; the second week adds to the balance.
    EXPECT_EQ(engine::Preferences::getInt("coins"), 84500);
}

TEST_F(daily_reward1Test, DaySevenPaysCashWhenTheCarIsAlreadyOwned) {
    struct Case {
        const char* owned; // "UnlockedPlayer10"
        const char* reward;
        bool notice;
        int coinsPaid;
    };
    const Case cases[] = {
        {"", "Tesla_Cybertruck", false, 0},
        {"Purchased", "CASH 50000", true, 50000},
        {"purchased", "Tesla_Cybertruck", false, 0}, // compared exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("owned '") + c.owned + "'");
        engine::Preferences::setString("UnlockedPlayer10", c.owned);
        engine::Preferences::setInt("current_button", 7);
        // The claim is put 25 hours back, so day 7 is due at the current time without moving the
        // clock.
        engine::Preferences::setString("date", engine::encodeDateTime(tw.device().now() - 25h));
        // Cleared for each row, or the 50000 paid in the second row would still be there in the
        // third.
        engine::Preferences::setInt("coins", 0);
        open();
        ASSERT_EQ(claimableDay(), 7);
        // The device only keeps a running count, so the test compares the count before and after
        // the press.
        const int vibrations = tw.device().vibrateCount();
        day(7).click();
        EXPECT_EQ(manager->reward, c.reward);
        EXPECT_EQ(calendar->you_have->activeSelf(), c.notice);
        EXPECT_EQ(tw.device().vibrateCount() - vibrations, c.notice ? 1 : 0);
        // The week has already wrapped to day 1 at this point, before the ad is finished: progress
        // is stored on the press, the reward after the ad.
        EXPECT_EQ(engine::Preferences::getInt("current_button"), 1);
        ASSERT_TRUE(fake.finishShowing());
        tw.step(3);
        EXPECT_EQ(engine::Preferences::getInt("coins"), c.coinsPaid);
        EXPECT_EQ(engine::Preferences::getString("UnlockedPlayer10"), "Purchased");
        // Also leaves the notice hidden for the next row, which expects it off after its press.
        tw.advance(1.6f);
        EXPECT_FALSE(calendar->you_have->activeSelf()) << "the notice goes after 1.5 s";
    }
}

TEST_F(daily_reward1Test, NoAdShowsTheNoticeVibratesAndStoresNothing) {
    engine::Preferences::setInt("current_button", 3);
    // The text is kept so the stored claim time can be compared exactly; a rewritten time would
    // differ by 30 hours.
    const std::string lastClaim = engine::encodeDateTime(tw.device().now() - 30h);
    engine::Preferences::setString("date", lastClaim);
    noAdsAvailable();
    open();
    ASSERT_EQ(claimableDay(), 3);
    const int vibrations = tw.device().vibrateCount();
    day(3).click();
    EXPECT_FALSE(game::AdCalls::isadactivated);
    EXPECT_TRUE(calendar->adsunavilable->activeSelf());
    EXPECT_EQ(tw.device().vibrateCount() - vibrations, 1);
    EXPECT_EQ(engine::Preferences::getInt("current_button"), 3);
    EXPECT_EQ(engine::Preferences::getString("date"), lastClaim);
    // No reopening in between: the press itself must leave the day pressable, so the player can
    // try again at once.
    EXPECT_EQ(claimableDay(), 3) << "the day stays claimable";
    EXPECT_FALSE(marked(3));
    // Checked at 1.4 s and again at 1.6 s in total, on either side of the 1.5 s for which the
    // notice stays.
    tw.advance(1.4f);
    EXPECT_TRUE(calendar->adsunavilable->activeSelf());
    tw.advance(0.2f);
    EXPECT_FALSE(calendar->adsunavilable->activeSelf());
}

TEST_F(daily_reward1Test, BrokenStoredProgressStillOpensADay) {
    struct Case {
        int storedDay;
        const char* date; // null: a claim 25 hours ago
        int claimable;
    };
    // Day and time are judged separately. A bad day number with a good time falls back to day 1,
    // and a good day with an unreadable time keeps its place and is due at once. Only a missing
    // time throws a good day number away.
    const Case cases[] = {
        {0, nullptr, 1},     // a claim time without a day: day 1
        {99, nullptr, 1},    // outside the week: day 1
        {-4, nullptr, 1},    // outside the week: day 1
        {4, "yesterday", 4}, // an unreadable time counts as long ago
        {4, "", 1},          // days without a claim time: the week starts again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedDay) + " / " + (c.date ? c.date : "25 h ago"));
        engine::Preferences::setInt("current_button", c.storedDay);
        engine::Preferences::setString("date",
                                       c.date ? c.date : engine::encodeDateTime(tw.device().now() - 25h));
        open();
        EXPECT_EQ(claimableDay(), c.claimable);
    }
}

} // namespace
