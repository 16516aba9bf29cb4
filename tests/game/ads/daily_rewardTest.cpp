// The hourly panel: the free-cash button's 60-minute lock with the device clock moved by hand, and
// the ad ladder's countdown in game time.
#include "game/ads/daily_reward.h"
#include "engine/prefs/DateTimeText.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/AdsTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace std::chrono_literals;
using game::daily_reward;

// Fixture for two timers that run on different clocks. The free-cash lock compares device time,
// moved with tw.device().advance(), while the ladder's countdown runs in game time, moved with
// tw.advance(). Using the wrong one leaves the timer under test standing still.
class daily_rewardTest : public testing_support::AdsTestFixture {
protected:
    daily_rewardTest() {
        manager = makeManager();
        tw.build([&] {
            engine::Canvas* canvas = engine::makeCanvas(tw.world(), "Canvas");
            panel = engine::makePanel(tw.world(), canvas, "Hourly", {0, 0, 1200, 600}, {0, 0, 0, 1});
            hourly = panel->gameObject().addComponent<daily_reward>();
            freeCash =
                engine::makeButton(tw.world(), panel, "FreeCash", {20, 20, 200, 80}, "FREE", {0, 1, 0, 1});
            freeCash->onClick.addListener([h = engine::Ref<daily_reward>(hourly)] { h->button(); });
            hourly->buttton = &freeCash->gameObject();
            using Op = void (daily_reward::*)();
            // Step k, counted from 0, calls button1 to button5; the method named plain button
            // belongs to the free-cash button above.
            const std::array<Op, 5> ops = {&daily_reward::button1, &daily_reward::button2,
                                           &daily_reward::button3, &daily_reward::button4,
                                           &daily_reward::button5};
            for (int k = 0; k < 5; ++k) {
                engine::Button* b = engine::makeButton(
                    tw.world(), panel, "Step " + std::to_string(k + 1),
                    {20.0f + 220.0f * static_cast<float>(k), 200, 200, 120}, "AD", {1, 1, 1, 1});
                // The tests read this text as child 1 of its button, after the child makeButton
                // adds for the label. Anything inserted before it would shift countdownOf() to the
                // wrong object.
                engine::makeText(tw.world(), b, "Countdown", {0, 80, 200, 40}, "", 20)
                    ->gameObject()
                    .setActive(false);
                b->onClick.addListener([h = engine::Ref<daily_reward>(hourly),
                                        op = ops[static_cast<size_t>(k)]] { (h.get()->*op)(); });
                hourly->buttons.emplace_back(b);
            }
            hourly->inconvenience = tw.make("Inconvenience", &panel->gameObject());
        });
        caption = engine::labelOf(freeCash);
        hourly->inconvenience->setActive(false);
        panel->gameObject().setActive(false);
    }

    // Going through the hidden state makes every call a new opening, which recalculates the
    // free-cash lock and puts the ladder back to its first step.
    void open() {
        panel->gameObject().setActive(false);
        panel->gameObject().setActive(true);
    }
    // Counts from 0, as do openStep() and buttonnum, while the object names and trace messages
    // count from 1.
    engine::Button& step(int k) { return *hourly->buttons[static_cast<size_t>(k)]; }
    engine::GameObject& countdownOf(int k) { return *step(k).gameObject().child(1); }
    std::string countdownText(int k) { return countdownOf(k).getComponent<engine::Text>()->text; }
    /// The ladder step a player can press now, or -1.
    int openStep() {
        // Looks at all five steps, so two open at once are reported. -1 stands for none because 0
        // is a valid step.
        int found = -1;
        for (int k = 0; k < 5; ++k) {
            if (step(k).canAct()) {
                EXPECT_EQ(found, -1) << "steps " << found << " and " << k << " are both open";
                found = k;
            }
        }
        return found;
    }
    /// Presses ladder step `k` and watches its ad to the end (the game stands still meanwhile).
    void pressAndWatch(int k) {
        ASSERT_TRUE(step(k).canAct()) << "step " << k;
        step(k).click();
        ASSERT_TRUE(game::AdCalls::isadactivated);
        ASSERT_TRUE(fake.finishShowing());
        // A single step is enough for the reward and uses up little game time, which matters to
        // the tests that measure the countdown from here.
        tw.step(1);
    }
    void noAdsAvailable() {
        fake.setLoadAnswer(engine::AdNetwork::A, engine::FakeAdNetworks::Answer::Hold);
        manager->rewardedAd.reset();
        tw.device().setSystemMemoryMB(900); // network A only, and nothing loaded
    }

    game::AdCalls* manager = nullptr;
    engine::Image* panel = nullptr;
    daily_reward* hourly = nullptr;
    engine::Button* freeCash = nullptr;
    engine::Text* caption = nullptr;
};

TEST_F(daily_rewardTest, FreeCashPaysAtOnceAndLocksForAnHour) {
    // A balance other than zero shows that the 5000 is added to the coins and does not replace
    // them.
    engine::Preferences::setInt("coins", 700);
    open();
    ASSERT_TRUE(freeCash->canAct());
    freeCash->click();
    EXPECT_EQ(engine::Preferences::getInt("coins"), 5700) << "paid without an ad";
    EXPECT_FALSE(fake.showingFullScreen());
    EXPECT_EQ(caption->text, "60");
    EXPECT_FALSE(freeCash->interactable);
    const auto stored = engine::decodeDateTime(engine::Preferences::getString("datetimeold"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_LT(std::chrono::abs(*stored - tw.device().now()), 1s);

    // The caption is not refreshed while the panel stays open.
    tw.device().advance(61min);
    tw.step(5);
    EXPECT_EQ(caption->text, "60");
    EXPECT_FALSE(freeCash->interactable);

    // Shown again: pressable, with its own caption, and it pays again.
    open();
    EXPECT_TRUE(freeCash->canAct());
    // The press overwrote the caption with "60", so the panel must have kept the scene's own text
    // to put back.
    EXPECT_EQ(caption->text, "FREE");
    freeCash->click();
    EXPECT_EQ(engine::Preferences::getInt("coins"), 10700);
}

TEST_F(daily_rewardTest, OpeningThePanelShowsTheWholeMinutesLeft) {
    struct Case {
        std::chrono::seconds sinceClaim;
        const char* caption; // null: the caption the scene gave ("FREE")
        bool interactable;
    };
    // The caption is 60 minus the whole minutes since the claim: 59 s counts as 0 and shows 60, 59
    // min 30 s counts as 59 and shows 1. In the last row -120.5 becomes -120, so 60 + 120 = 180;
    // rounding down would give 181.
    const Case cases[] = {
        {0s, "60", false},           {59s, "60", false},  {1min, "59", false},   {59min + 30s, "1", false},
        {60min, nullptr, true},      {3h, nullptr, true}, {-10min, "70", false}, // clock set back
        {-(2h + 30s), "180", false}, // -120.5 minutes: truncated toward zero,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sinceClaim.count()) + " s");
        tw.device().setNow(engine::FakeDevice::kStartTime);
        engine::Preferences::setString("datetimeold", engine::encodeDateTime(tw.device().now()));
        tw.device().advance(c.sinceClaim);
        caption->text = "60"; // as a press leaves it
        // Set to the opposite of what is expected, so a panel that never touches the flag fails
        // the row.
        freeCash->interactable = !c.interactable;
        open();
        EXPECT_EQ(caption->text, c.caption ? c.caption : "FREE");
        EXPECT_EQ(freeCash->interactable, c.interactable);
    }
}

TEST_F(daily_rewardTest, NeverClaimedOrUnreadableLeavesTheFreeCashButtonAsBuilt) {
    for (const char* stored : {"", "an hour ago"}) {
        SCOPED_TRACE(stored);
        engine::Preferences::setString("datetimeold", stored);
        // Both starting states are tried, because code that always locked or always unlocked the
        // button would pass with one of them.
        for (bool built : {false, true}) {
            freeCash->interactable = built;
            open();
            EXPECT_EQ(freeCash->interactable, built);
            EXPECT_EQ(caption->text, "FREE");
        }
    }
}

TEST_F(daily_rewardTest, TheNextStepOpensTwentyNineSecondsAfterAnAdStarted) {
    open();
    EXPECT_EQ(openStep(), 0);
    pressAndWatch(0);
    EXPECT_EQ(manager->reward, "CASH 5000");
    EXPECT_EQ(engine::Preferences::getInt("coins"), 5000);
    EXPECT_EQ(openStep(), -1);
    EXPECT_TRUE(countdownOf(1).activeSelf());
    EXPECT_EQ(countdownText(1), "29") << "the first tick comes at once";

    struct Tick {
        float after; // seconds of game time since the ad closed
        const char* shown;
    };
    // Ticks fall on whole seconds, so the samples sit at the half second, clear of them. The count
    // is 29 at once and drops by one a second: after 10.5 s ten more ticks have passed, 29 - 10 =
    // 19.
    const Tick ticks[] = {{0.5f, "29"}, {1.5f, "28"}, {10.5f, "19"}, {28.5f, "1"}};
    float elapsed = 0.0f;
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.after);
        // The table gives times since the ad closed, so only the difference from the previous row
        // is advanced.
        tw.advance(t.after - elapsed);
        elapsed = t.after;
        EXPECT_EQ(countdownText(1), t.shown);
        EXPECT_EQ(openStep(), -1);
    }
    // Now 29.5 s in all: the tick at 29 s has brought the count to 0 and opened the step.
    tw.advance(1.0f);
    EXPECT_EQ(openStep(), 1);
    EXPECT_FALSE(countdownOf(1).activeSelf()) << "an open step shows its own label";
    // The counter is back at its starting value and the repeating call is stopped, ready for the
    // next step's full countdown.
    EXPECT_EQ(hourly->timee, 30);
    EXPECT_FALSE(hourly->timeeactive);
    EXPECT_FALSE(hourly->isInvoking());
}

TEST_F(daily_rewardTest, TheLadderPaysEachStepAndComesRoundToTheFirst) {
    struct Step {
        const char* reward;
        int coinsAfter;
        int next;
    };
    // coinsAfter is the running total, ending at 50000 + 30000 = 80000. The last step's successor
    // is 0, which closes the circle.
    const Step ladder[] = {
        {"CASH 5000", 5000, 1},   {"CASH 10000", 15000, 2}, {"CASH 15000", 30000, 3},
        {"CASH 20000", 50000, 4}, {"CASH 30000", 80000, 0},
    };
    open();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("step " + std::to_string(k + 1));
        ASSERT_EQ(openStep(), k);
        pressAndWatch(k);
        EXPECT_EQ(manager->reward, ladder[k].reward);
        EXPECT_EQ(engine::Preferences::getInt("coins"), ladder[k].coinsAfter);
        // buttonnum moves on as soon as the ad has been watched, although that step cannot be
        // pressed until its countdown ends.
        EXPECT_EQ(hourly->buttonnum, ladder[k].next);
        // Half a second more than the 29 s countdown, so the next step is surely open when the
        // loop comes round.
        tw.advance(29.5f);
        tw.step(3); // the next ad loaded
    }
    EXPECT_EQ(openStep(), 0);
}

TEST_F(daily_rewardTest, NoAdShowsTheNoticeAndTheLadderStays) {
    noAdsAvailable();
    open();
    const int vibrations = tw.device().vibrateCount();
    step(0).click();
    EXPECT_FALSE(game::AdCalls::isadactivated);
    EXPECT_TRUE(hourly->inconvenience->activeSelf());
    EXPECT_EQ(tw.device().vibrateCount() - vibrations, 1);
    // A press that shows no ad must neither lock the step nor start the next one's countdown.
    EXPECT_EQ(openStep(), 0);
    EXPECT_FALSE(hourly->timeeactive);
    EXPECT_FALSE(countdownOf(1).activeSelf());
    // Checked at 0.9 s and 1.1 s, on either side of the second for which this notice stays.
    tw.advance(0.9f);
    EXPECT_TRUE(hourly->inconvenience->activeSelf());
    tw.advance(0.2f);
    EXPECT_FALSE(hourly->inconvenience->activeSelf());
}

TEST_F(daily_rewardTest, ReopeningDuringACountdownStartsTheLadderAfresh) {
    open();
    pressAndWatch(0);
    tw.advance(10.5f);
    ASSERT_EQ(countdownText(1), "19");
    open();
    EXPECT_EQ(openStep(), 0);
    EXPECT_FALSE(countdownOf(1).activeSelf());
    // The old repeating call has to be stopped on reopening. If it lived on, the next countdown
    // would have two calls ticking and run at double speed.
    EXPECT_FALSE(hourly->isInvoking());

    // The next countdown is a full one, one tick a second.
    pressAndWatch(0);
    EXPECT_EQ(countdownText(1), "29");
    // Ten ticks after the first give 19 again; with a leftover second call the text would be near
    // 9.
    tw.advance(10.5f);
    EXPECT_EQ(countdownText(1), "19");
    // 28.5 s into the new countdown, with one tick still to come; the next second brings it.
    tw.advance(18.0f);
    EXPECT_EQ(openStep(), -1);
    tw.advance(1.0f);
    EXPECT_EQ(openStep(), 1);
}

} // namespace
