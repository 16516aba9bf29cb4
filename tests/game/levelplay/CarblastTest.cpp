/*
 * Checks a bomb that arms with speed, beeps faster as the car slows, and explodes when the car is
 * too slow after arming. BombRun builds the level and wires the bomb's objects; drive then sets a
 * speed and lets time pass, which moves the bomb through its states. The explosion stops the
 * engine, stores the best score, pays gold and later brings up the failure dialogue. Wallet and
 * best score are preferences, so the tests store them before the run begins.
 */
#include "game/levelplay/Carblast.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <limits>

using engine::GameObject;
using engine::Preferences;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// The bomb mode level: the chosen car carries the armed-by-speed bomb.
struct BombRun {
    level_test::Level level;
    game::Carblast* bomb = nullptr;
    engine::CarController* car = nullptr;
    GameObject* blast = nullptr;

    explicit BombRun(TestWorld& w) : level(w) {
        // The mode is stored before the level is built, so the set-up finds it.
        Preferences::setInt(keys::mode, 3);
        level.build();
        bomb = level.bomb(0);
        car = level.cars[0]->getComponent<engine::CarController>();
        w.build([&] {
            blast = w.make("BombParticles", level.cars[0]);
            blast->setActive(false);
            bomb->BombParticles = blast;
            bomb->audios = w.make("Sounds", level.cars[0])->addComponent<engine::AudioSource>();
            bomb->BeepSound = engine::ClipSynth::beep();
            bomb->BombSound = engine::ClipSynth::explosion();
        });
        // One frame runs with the references in place, so tests start from a bomb that is already
        // set up.
        w.step();
    }
    /// Holds the car at `kmh` for `seconds` (no physics in this level: the speed is what we set).
    void drive(TestWorld& w, float kmh, float seconds) {
        car->setSpeed(kmh);
        w.advance(seconds);
    }
};

} // namespace

TEST(Carblast, ArmsOnlyAboveTenAndBeepsFasterAsTheCarSlows) {
    TestWorld w;
    BombRun run(w);
    ASSERT_TRUE(run.bomb->enabled());
    // 8 km/h lies between the two limits: too slow to arm, and above the 5 below which an armed
    // bomb explodes.
    run.drive(w, 8.0f, 1.0f);
    EXPECT_FALSE(run.bomb->onetime);
    run.drive(w, 3.0f, 1.0f); // slow before ever arming is safe
    EXPECT_FALSE(run.bomb->exploded);
    struct Case {
        float kmh;
        float interval;
    };
    for (auto [kmh, interval] : {Case{60, 2.0f}, {40, 1.0f}, {20, 0.3f}, {55, 2.0f}}) {
        run.drive(w, kmh, 0.1f);
        EXPECT_FLOAT_EQ(run.bomb->beeptemp, interval) << kmh;
    }
    EXPECT_TRUE(run.bomb->onetime);
}

TEST(Carblast, TheIntervalHoldsAtExactlyThirtyAndFifty) {
    struct Case {
        float kmh;
        float current;
        float interval;
    };
    // Both limits are exclusive: above 50 gives 2 s, below 30 gives 0.3 s, strictly between them 1
    // s. At exactly 30 or 50 the current interval is returned, so 50 from 0.3 stays 0.3.
    for (auto [kmh, current, interval] : {Case{50.0f, 1.0f, 1.0f},
                                          {50.0f, 0.3f, 0.3f},
                                          {50.01f, 1.0f, 2.0f},
                                          {30.0f, 2.0f, 2.0f},
                                          {30.0f, 0.3f, 0.3f},
                                          {29.99f, 1.0f, 0.3f},
                                          {30.01f, 0.3f, 1.0f},
                                          {49.99f, 2.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(game::Carblast::beepInterval(kmh, current), interval) << kmh << " from " << current;
    }
}

TEST(Carblast, BeepsOncePerIntervalOfScaledTime) {
    struct Case {
        float kmh;
        float interval;
    };
    TestWorld w;
    BombRun run(w);
    for (auto [kmh, interval] : {Case{70, 2.0f}, {40, 1.0f}, {20, 0.3f}}) {
        run.car->setSpeed(kmh);
        // A beep resets the wait upwards; time the gap between two beeps at this speed.
        auto stepToBeep = [&] {
            // The limit of 1000 frames, over 16 s, ends the search if no beep comes; the -1 then
            // fails the check on the gap.
            for (int frames = 1; frames <= 1000; ++frames) {
                const float before = run.bomb->beepDelay;
                w.step();
                // The wait runs down from frame to frame, so a rise means that a beep has just
                // reset it.
                if (run.bomb->beepDelay > before) {
                    return frames;
                }
            }
            return -1;
        };
        // The first beep is thrown away: its wait may have begun at the previous speed. The gap is
        // measured from there to the next one.
        stepToBeep();
        const int gap = stepToBeep();
        // The frame that finds the wait over fires the beep: up to two frames over the interval.
        EXPECT_NEAR(gap / 60.0f, interval + 1.0f / 60.0f, 1.2f / 60.0f) << kmh;
    }
}

TEST(Carblast, BelowFiveOnceArmedItExplodesOnceBanksTheScoreAndFailsTheRun) {
    TestWorld w;
    Preferences::setInt(keys::highscore, 5);
    Preferences::setInt(keys::GoldAmount, 50);
    BombRun run(w);
    run.drive(w, 72.0f, 10.0f); // 20 m/s for 10 s: 200 m, 20 points
    EXPECT_NEAR(run.bomb->score, 20.0f, 0.5f);
    // The fraction shows the rounding: 20.4 is banked as 20, and the pay is 10 * 20 = 200, not
    // 204.
    run.bomb->score = 20.4f;
    run.drive(w, 4.0f, 0.05f);
    EXPECT_TRUE(run.bomb->exploded);
    EXPECT_TRUE(run.blast->activeSelf());
    EXPECT_FALSE(run.car->engineRunning);
    EXPECT_FLOAT_EQ(run.level.cars[0]->getComponent<engine::Rigidbody>()->drag, 0.8f);
    EXPECT_EQ(Preferences::getInt(keys::highscore), 20);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 50 + 200);
    // Still slow on later frames: it does not go off again.
    run.drive(w, 2.0f, 1.0f);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 250);
    EXPECT_FALSE(run.level.shown("LevelFailDG"));
    // The dialogue is still hidden about 1.05 s after the blast and must be up by 2.35 s.
    w.advance(1.3f);
    EXPECT_TRUE(run.level.shown("LevelFailDG"));
}

TEST(Carblast, AScoreBelowTheBestLeavesTheBest) {
    TestWorld w;
    Preferences::setInt(keys::highscore, 90);
    BombRun run(w);
    // 36 km/h is 10 m/s, so 2 s give about 20 m and 2 points, far below the stored 90.
    run.drive(w, 36.0f, 2.0f);
    run.drive(w, 1.0f, 0.05f);
    ASSERT_TRUE(run.bomb->exploded);
    EXPECT_EQ(Preferences::getInt(keys::highscore), 90);
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 10 * int(run.bomb->score));
}

TEST(Carblast, ABankedScoreIntoAFullWalletLeavesItFull) {
    TestWorld w;
    Preferences::setInt(keys::GoldAmount, std::numeric_limits<int>::max() - 20);
    BombRun run(w);
    run.drive(w, 72.0f, 2.0f);
    // A score whose ten-fold pay is more than an int holds.
    run.bomb->score = 3.0e8f;
    run.drive(w, 2.0f, 0.05f);
    ASSERT_TRUE(run.bomb->exploded);
    // The pay alone would be 3,000,000,000, above the int limit of 2,147,483,647, and the wallet
    // has room for just 20. Both the product and the sum must therefore stop at the limit instead
    // of wrapping to a negative balance.
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), std::numeric_limits<int>::max());
}
