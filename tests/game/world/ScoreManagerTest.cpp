/*
 * Checks the drift scorer from its first frame to the coin payout. Drift builds a car, a
 * controller and a hidden scorer with its texts, and start() shows the scorer; tests then set the
 * car's velocity directly and step frames. Points gather in ScoreCounter and go, times the
 * multiplier, to TotalScoreCounter once the car has not drifted for three seconds or EndCounting()
 * is called. The payout reads the shown total text first, which is why some tests write that text
 * themselves. The scorer, the controller and the preferences are reached through shared statics,
 * so the order of set-up matters.
 */
#include "game/world/ScoreManager.h"
#include "engine/core/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Custom.h"
#include "game/state/Keys.h"
#include "game/world/GameTriggers.h"
#include "support/TestWorld.h"

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

const engine::Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

/// The velocity of a car heading along +z that slides `angle` degrees off its heading at `kmh`.
Vec3 sliding(float angle, float kmh) {
    // Zero degrees is +z and 90 is +x; dividing by 3.6 turns km/h into m/s, so 90 degrees at 36
    // km/h gives (10, 0, 0).
    const float a = glm::radians(angle);
    return Vec3(std::sin(a), 0.0f, std::cos(a)) * (kmh / 3.6f);
}

/// The drift free ride's scorer with its texts and panels, watching a car that heads along +z.
struct Drift {
    TestWorld& w;
    game::ScoreManager* score = nullptr;
    game::Custom* stunt = nullptr;
    GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
    GameObject* panel = nullptr;

    explicit Drift(TestWorld& world) : w(world) {
        w.build([&] {
            car = w.make("Player car");
            body = car->addComponent<engine::Rigidbody>();
            // Without gravity the velocity a test sets keeps its value from frame to frame, so one
            // slide() call lasts until stop().
            body->useGravity = false;
            car->addComponent<engine::CarController>();
            stunt = w.make("StuntController")->addComponent<game::Custom>();
            stunt->setEnabled(false);
            stunt->My_corolla_car = car;
        });
        // Set by hand before the scorer is built, since the scorer looks here for its car.
        game::Custom::instance = stunt;
        w.build([&] {
            GameObject* system = w.make("DriftSystem");
            // Hidden before the component is added, so the scorer does not start until start()
            // shows it. That leaves tests room to change fields first.
            system->setActive(false);
            score = system->addComponent<game::ScoreManager>();
            auto text = [&](const char* name, bool shown) {
                GameObject* o = w.make(name, system);
                o->setActive(shown);
                return o->addComponent<engine::Text>();
            };
            score->ScoreText = text("ScoreText", false);
            score->TotalScoreText = text("TotalScoreText", false);
            score->TotalScoreText->text = "0";
            score->ScoreMultiplierText = text("ScoreMultiplierText", false);
            panel = w.make("DriftResults");
            panel->setActive(false);
            score->levelcomplete = panel;
            score->total_score = text("total_score", true);
            score->Coins_Reward = text("Coins_Reward", true);
            score->total_score1 = text("total_score1", true);
            score->Coins_Reward1 = text("Coins_Reward1", true);
        });
    }

    /// Shows the drift system, as the controller does in the drift free ride.
    void start() {
        score->gameObject().setActive(true);
        w.step();
    }
    void slide(float angle, float kmh) { body->setVelocity(sliding(angle, kmh)); }
    void stop() { body->setVelocity(Vec3(0.0f)); }
};

} // namespace

TEST(ScoreManager, TakesTheControllersCarAndShowsItsTexts) {
    TestWorld w;
    Drift d(w);
    d.start();
    EXPECT_EQ(game::ScoreManager::instance.get(), d.score);
    EXPECT_EQ(d.score->PlayerCar.get(), d.car);
    EXPECT_TRUE(d.score->letsgo);
    EXPECT_TRUE(d.score->ScoreText->gameObject().activeSelf());
    EXPECT_TRUE(d.score->TotalScoreText->gameObject().activeSelf());
    EXPECT_TRUE(d.score->ScoreMultiplierText->gameObject().activeSelf());
}

TEST(ScoreManager, AScorerShownBeforeTheControllerHasTheCarPicksItUpLater) {
    TestWorld w;
    Drift d(w);
    // The car is missing in the first frame only. The scorer looks again later, and the frame that
    // finds the car already scores the whole part of 55 / 10, 5 points.
    d.stunt->My_corolla_car = nullptr;
    d.start();
    EXPECT_FALSE(d.score->PlayerCar);
    d.stunt->My_corolla_car = d.car;
    d.slide(60.0f, 55.0f);
    w.step();
    EXPECT_EQ(d.score->PlayerCar.get(), d.car);
    EXPECT_EQ(d.score->ScoreCounter, 5);
}

// A frame scores only if both angle and speed are high enough: 45 degrees at 19 km/h fails on
// speed, 10 degrees at 120 km/h on angle.
TEST(ScoreManager, OnlyAFastSidewaysSlideScores) {
    struct Case {
        float angle, kmh;
        int points; // after one frame
    };
    // Speeds are chosen off whole tenths: points are the whole part of speed / 10.
    for (const Case& c : {Case{45.0f, 19.0f, 0},
                          {45.0f, 21.0f, 2},
                          {45.0f, 95.0f, 9},
                          {10.0f, 120.0f, 0},
                          {90.0f, 55.0f, 5},
                          {180.0f, 21.0f, 2}, // reversing is a drift
                          {180.0f, 19.5f, 0}}) {
        SCOPED_TRACE(std::to_string(c.angle) + " deg, " + std::to_string(c.kmh) + " km/h");
        TestWorld w;
        Drift d(w);
        d.start();
        d.slide(c.angle, c.kmh);
        w.step();
        EXPECT_EQ(d.score->ScoreCounter, c.points);
        EXPECT_EQ(d.score->ScoreText->text, c.points ? std::to_string(c.points) : "");
        EXPECT_EQ(d.score->StartCounterTimeout, c.points == 0);
    }
}

TEST(ScoreManager, AnAngleExactlyAtTheOffsetIsNoDriftAndASpeedExactlyAtTheLimitIs) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.slide(30.0f, 85.0f);
    // The offset is taken from the scorer's own angle function, because 30 degrees may not survive
    // the trigonometry digit for digit and the test needs an exact tie.
    d.score->DriftAngleOffset = game::ScoreManager::driftAngle(engine::kForward, d.body->velocity());
    w.step();
    EXPECT_EQ(d.score->ScoreCounter, 0);
    // The angle is now just past the offset, and the limit equals the car's own speed: a tie on
    // speed counts, so 85 km/h gives 8 points.
    d.score->DriftAngleOffset -= 0.01f;
    d.score->DriftSpeed = d.car->getComponent<engine::CarController>()->speed();
    w.step();
    EXPECT_EQ(d.score->ScoreCounter, 8);
}

TEST(ScoreManager, TheDriftAngleIgnoresHeightAndStandstill) {
    struct Case {
        Vec3 forward, velocity;
        float angle;
    };
    // Both vectors are flattened to the ground before they are compared, and a car with no speed
    // along the ground gets 0 instead of an undefined angle.
    for (const Case& c : {Case{{0, 0, 1}, {1, 0, 1}, 45.0f},
                          {{0, 0, 1}, {1, 5, 1}, 45.0f}, // a car falling off a ramp
                          {{0, 0.5f, 1}, {0, 0, -3}, 180.0f},
                          {{0, 0, 1}, {0, 0, 0}, 0.0f},
                          {{0, 0, 1}, {0, -9, 0}, 0.0f}}) {
        EXPECT_NEAR(game::ScoreManager::driftAngle(c.forward, c.velocity), c.angle, 1e-3f);
    }
}

TEST(ScoreManager, TheMultiplierRisesOneStepAFrameUpToTen) {
    struct Case {
        int counter, multiplier; // before a frame at 25 km/h (2 points)
        int multiplierAfter;
        const char* text;
    };
    // The next step is due at 5000 times the current multiplier, tested after the frame's points
    // are added: 4998 + 2 reaches 5000 and gives X2, 4997 + 2 stops at 4999. From 2 the threshold
    // is 10000, from 9 it is 45000, and 10 is the cap.
    for (const Case& c : {Case{4998, 1, 2, "X2"},
                          {4997, 1, 1, ""},
                          {9998, 2, 3, "X3"},
                          {30000, 1, 2, "X2"}, // past several thresholds: one step
                          {44998, 9, 10, "X10"},
                          {200000, 10, 10, "X10"}}) {
        SCOPED_TRACE(c.counter);
        TestWorld w;
        Drift d(w);
        d.start();
        d.score->ScoreCounter = c.counter;
        d.score->ScoreMultiplier = c.multiplier;
        d.slide(60.0f, 25.0f);
        w.step();
        EXPECT_EQ(d.score->ScoreCounter, c.counter + 2);
        EXPECT_EQ(d.score->ScoreMultiplier, c.multiplierAfter);
        EXPECT_EQ(d.score->ScoreMultiplierText->text, c.text);
    }
}

TEST(ScoreManager, ALongDriftClimbsEveryStep) {
    TestWorld w;
    Drift d(w);
    d.start();
    // The counter reads 30000, 30010 and 30020 in the three frames, above the thresholds of 5000,
    // 10000 and 15000, so the multiplier goes 2, 3, 4.
    d.score->ScoreCounter = 29990;
    d.slide(60.0f, 105.0f); // 10 points a frame
    w.step(3);
    EXPECT_EQ(d.score->ScoreMultiplier, 4); // far past every threshold: one step a frame
}

TEST(ScoreManager, ThreeSecondsWithoutDriftingBankTheDriftOnce) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.slide(60.0f, 55.0f);
    w.step(10); // 50 points
    d.score->ScoreMultiplier = 2;
    d.stop();
    w.advance(2.9f);
    EXPECT_EQ(d.score->TotalScoreCounter, 0);
    EXPECT_TRUE(d.score->StartCounterTimeout);

    d.slide(60.0f, 55.0f); // a new slide before the timeout goes on with the same drift
    w.step();
    EXPECT_EQ(d.score->ScoreCounter, 55);
    EXPECT_EQ(d.score->ScoreMultiplier, 2);
    // Drifting again puts the idle time back to zero, so the full three seconds start over after
    // the next stop.
    EXPECT_FLOAT_EQ(d.score->ScoreCounterTimeout, 0.0f);

    d.stop();
    w.advance(3.1f);
    EXPECT_EQ(d.score->TotalScoreCounter, 110);
    EXPECT_EQ(d.score->TotalScoreText->text, "110");
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_EQ(d.score->ScoreMultiplier, 1);
    EXPECT_EQ(d.score->ScoreText->text, "");
    EXPECT_EQ(d.score->ScoreMultiplierText->text, "");
    // A marker text: a second banking would write the total over it, even if the amount did not
    // change.
    d.score->TotalScoreText->text = "seen";
    w.advance(5.0f); // idle: nothing is banked again
    EXPECT_EQ(d.score->TotalScoreText->text, "seen");
    EXPECT_EQ(d.score->TotalScoreCounter, 110);
}

TEST(ScoreManager, TheFirstIdleSecondsBankNothingAndShowZero) {
    TestWorld w;
    Drift d(w);
    d.score->TotalScoreText->text = "-";
    d.start();
    w.advance(2.9f);
    EXPECT_EQ(d.score->TotalScoreText->text, "-");
    // The idle time runs out once even without a drift, and that banking of nothing writes the 0.
    w.advance(0.2f);
    EXPECT_EQ(d.score->TotalScoreText->text, "0");
}

TEST(ScoreManager, ACollisionLosesTheRunningDriftAndPausesScoring) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.score->TotalScoreCounter = 400;
    d.slide(60.0f, 55.0f);
    w.step(20);
    d.score->ScoreMultiplier = 3;
    // Puts the idle time just short of the three-second limit, where banking is nearest; the total
    // must stay at 400 all the same.
    d.score->ScoreCounterTimeout = 2.9f;
    d.score->wastescore();
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_EQ(d.score->ScoreMultiplier, 1);
    EXPECT_FALSE(d.score->letsgo);
    EXPECT_EQ(d.score->ScoreText->color, kRed);
    EXPECT_EQ(d.score->ScoreMultiplierText->color, kRed);
    EXPECT_EQ(d.score->TotalScoreCounter, 400); // banked points stay

    w.advance(0.95f); // still sliding, but nothing counts
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_FALSE(d.score->letsgo);
    // 1.05 s after the knock the gate is open. The car was not stopped in the meantime, so it
    // scores again at once.
    w.advance(0.1f);
    EXPECT_TRUE(d.score->letsgo);
    EXPECT_EQ(d.score->ScoreText->color, kBlack);
    EXPECT_EQ(d.score->ScoreMultiplierText->color, kBlack);
    EXPECT_GT(d.score->ScoreCounter, 0); // scoring again
    EXPECT_EQ(d.score->TotalScoreCounter, 400);
}

TEST(ScoreManager, ScoringComesBackAfterTheLastKnockOfAScrape) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.score->wastescore();
    w.advance(0.8f);
    // A new knock starts the pause of one second afresh; the earlier knock must not open the gate
    // while the later one is still running.
    d.score->wastescore();
    w.advance(0.5f); // 1.3 s after the first knock, 0.5 s after the second
    EXPECT_FALSE(d.score->letsgo);
    w.advance(0.6f);
    EXPECT_TRUE(d.score->letsgo);
}

TEST(ScoreManager, ADropSuspendsDriftingForASecond) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.slide(60.0f, 55.0f);
    w.step(4);
    // A drop takes the running points like a knock does, but leaves letsgo open and works through
    // DriftPenalty, which makes the car count as not drifting.
    d.score->DropScore();
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_TRUE(d.score->DriftPenalty);
    EXPECT_TRUE(d.score->letsgo);
    w.advance(0.9f);
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_TRUE(d.score->StartCounterTimeout); // the car counts as not drifting
    w.advance(0.2f);
    EXPECT_FALSE(d.score->DriftPenalty);
    EXPECT_GT(d.score->ScoreCounter, 0);
}

TEST(ScoreManager, EndingTheCountBanksAtOnce) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.slide(60.0f, 55.0f);
    w.step(10);
    d.score->ScoreMultiplier = 4;
    d.score->ScoreMultiplierText->text = "X4";
    d.score->EndCounting();
    EXPECT_EQ(d.score->TotalScoreCounter, 200);
    EXPECT_EQ(d.score->TotalScoreText->text, "200");
    EXPECT_EQ(d.score->ScoreText->text, "");
    EXPECT_EQ(d.score->ScoreMultiplierText->text, "X4");
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_EQ(d.score->ScoreMultiplier, 1);
    d.stop();
    d.score->TotalScoreText->text = "seen";
    w.advance(4.0f); // the timeout is past its threshold: no second banking
    EXPECT_EQ(d.score->TotalScoreText->text, "seen");
}

TEST(ScoreManager, TheEndOfTheRidePaysTheShownTotalInCoinsOnce) {
    struct Case {
        // The two ways to end the ride are passed as member pointers, since they differ here only
        // in the pair of texts they fill.
        void (game::ScoreManager::*end)();
        const char* total;
        const char* reward;
    };
    for (const Case& c : {Case{&game::ScoreManager::complete, "total_score", "Coins_Reward"},
                          {&game::ScoreManager::fail, "total_score1", "Coins_Reward1"}}) {
        SCOPED_TRACE(c.total);
        TestWorld w;
        Drift d(w);
        d.start();
        // This value divides: 12345 / 100 pays 123 coins, with the rest dropped, and 10 + 123
        // makes 133.
        d.score->coinsmultiplier = 100;
        // Only the text is set; TotalScoreCounter is still 0, so the payout must come from what is
        // shown.
        d.score->TotalScoreText->text = "12345";
        Preferences::setInt(keys::coins, 10);
        (d.score->*c.end)();
        EXPECT_TRUE(d.panel->activeSelf());
        EXPECT_EQ(d.score->coinscollected, 123);
        EXPECT_EQ(Preferences::getInt(keys::coins), 133);
        auto* total = w->find(c.total)->getComponent<engine::Text>();
        auto* reward = w->find(c.reward)->getComponent<engine::Text>();
        EXPECT_EQ(total->text, "12345");
        EXPECT_EQ(reward->text, "123");
        (d.score->*c.end)(); // pressed again: the results stay, nothing more is paid
        d.score->complete();
        d.score->fail();
        EXPECT_EQ(Preferences::getInt(keys::coins), 133);
        EXPECT_EQ(reward->text, "123");
    }
}

TEST(ScoreManager, TheRunningDriftIsNotPaid) {
    TestWorld w;
    Drift d(w);
    d.start();
    d.score->coinsmultiplier = 10;
    d.slide(60.0f, 105.0f);
    w.step(30); // 300 running points, never banked
    d.score->complete();
    EXPECT_EQ(d.score->coinscollected, 0);
    EXPECT_EQ(Preferences::getInt(keys::coins), 0);
}

TEST(ScoreManager, BadSettingsPayWhatIsSafe) {
    {
        // A total text that is not a number: the banked total is paid instead.
        TestWorld w;
        Drift d(w);
        d.start();
        d.score->coinsmultiplier = 10;
        // With the text unreadable the counter steps in: 250 / 10 = 25 coins.
        d.score->TotalScoreCounter = 250;
        d.score->TotalScoreText->text = "Score";
        d.score->complete();
        EXPECT_EQ(Preferences::getInt(keys::coins), 25);
        EXPECT_TRUE(engine::logContains("not an amount"));
    }
    {
        TestWorld w;
        Drift d(w);
        d.start();
        // A divisor of 0 cannot be used, so the ride still ends with its panel but pays nothing
        // and logs the setting.
        d.score->coinsmultiplier = 0;
        d.score->TotalScoreText->text = "5000";
        d.score->complete();
        EXPECT_TRUE(d.panel->activeSelf());
        EXPECT_EQ(Preferences::getInt(keys::coins), 0);
        EXPECT_TRUE(engine::logContains("coinsmultiplier 0"));
    }
}

TEST(ScoreManager, ASecondScorerRemovesItself) {
    TestWorld w;
    Drift d(w);
    d.start();
    game::ScoreManager* second = nullptr;
    // The first scorer already holds the instance. The second one's object is gone after the next
    // step, so its pointer must not be used from then on.
    w.build([&] { second = w.make("SecondDrift")->addComponent<game::ScoreManager>(); });
    w.step();
    EXPECT_EQ(game::ScoreManager::instance.get(), d.score);
    EXPECT_EQ(w->find("SecondDrift"), nullptr);
    (void)second;
}

TEST(ScoreManager, AKnockOnThePlayersCarInTheDriftFreeRideLosesTheRunningDrift) {
    TestWorld w;
    Preferences::setInt(keys::modes, 2);
    Drift d(w);
    GameObject* wall = nullptr;
    w.build([&] {
        d.car->addComponent<game::GameTriggers>();
        wall = w.make("Wall");
        wall->setTag("GameOver");
        wall->addComponent<engine::Collider>();
    });
    d.start();
    d.slide(60.0f, 55.0f);
    w.step(10);
    ASSERT_EQ(d.score->ScoreCounter, 50);
    engine::Collision knock;
    knock.collider = wall->getComponent<engine::Collider>();
    knock.gameObject = wall;
    // The knock goes to the car, not the scorer: GameTriggers has to pass it on, with the same
    // result as calling wastescore().
    w->sendCollision(*d.car, knock);
    EXPECT_EQ(d.score->ScoreCounter, 0);
    EXPECT_FALSE(d.score->letsgo);
    EXPECT_EQ(d.score->ScoreText->color, kRed);
}
