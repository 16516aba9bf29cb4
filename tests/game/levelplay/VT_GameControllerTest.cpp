/*
 * Plays the template driving scene's level controller through real scene loads and checks what it
 * leaves behind in the stored keys, the dialogue objects and the world's clock. A test makes a
 * TestWorld, hands a Config to a TemplateScene, writes the stored choices and then loads the
 * scene, in that order, because the car and level are picked during the load. After that it calls
 * the controller's methods directly and moves time on with step() or advance(). The keys are
 * shared state that must start empty with every TestWorld, since many cases compare absolute
 * balances.
 */
#include "engine/audio/AudioListener.h"
#include "game/ads/RewardDispatch.h"
#include "tests/game/levelplay/TemplateSceneFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;
using template_test::Config;
using template_test::TemplateScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

// Compares component by component, so the tolerance of 1e-4 holds for x, y and z separately and
// not for the distance between the points.
bool near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Asks for the instance on each call, so no test keeps a reference to it from one TestWorld to the
// next.
game::VT_SaveData& save() {
    return game::VT_SaveData::Instance();
}

/// A level with a time limit of `minutes`:`seconds`.
Config timed(int minutes, int seconds) {
    // Only level 0 gets the limit; the other 29 default levels stay untimed. A test that uses this
    // must therefore play level 0, which is what an unset CurrentLevel gives.
    Config c;
    c.levels[0].isTimeBased = true;
    c.levels[0].Minutes = minutes;
    c.levels[0].Seconds = seconds;
    return c;
}

/// Level 0 paying `coins` and `gems` on completion.
Config rewarding(int coins, int gems) {
    // Like timed(), this fills in level 0 alone. A reward of 0 is a real case here: the completion
    // test expects the row for that currency to stay hidden.
    Config c;
    c.levels[0].isRewardBase = true;
    c.levels[0].coinReward = coins;
    c.levels[0].gemReward = gems;
    return c;
}

} // namespace

TEST(VT_GameController, SpawnsTheChosenCarAndKeepsOnlyTheCurrentLevel) {
    struct Case {
        int modes;
        int carnum;
        int currentLevel;
        const char* car;   // the copy spawned
        int levelKept;     // and the level shown
        bool atSpawnPoint; // the drift free ride starts at the level's spawn point
    };
    // Take the row {2, 9, 45}: there are three cars, so car 9 becomes car 2, and 30 levels, so
    // level 45 becomes level 29. Mode 2 then places the car at spawn point 29, which is (290, 1,
    // 5), turned 90 degrees.
    for (const Case& c : {Case{1, 1, 4, "VtTestCar1(Clone)", 4, false},
                          {2, 2, 3, "VtTestCar2(Clone)", 3, true},
                          {3, 0, 0, "VtTestCar0(Clone)", 0, false},
                          {4, 1, 0, "VtTestCar1(Clone)", 0, false},
                          {0, 0, 29, "VtTestCar0(Clone)", 29, false},
                          // Stored choices the lists do not hold play the nearest entry.
                          {2, 9, 45, "VtTestCar2(Clone)", 29, true},
                          {1, -2, -1, "VtTestCar0(Clone)", 0, false}}) {
        SCOPED_TRACE("modes " + std::to_string(c.modes) + " car " + std::to_string(c.carnum) + " level " +
                     std::to_string(c.currentLevel));
        TestWorld w;
        TemplateScene scene(w);
        // The choices go in before open(), because the load reads them; written afterwards they
        // would not change the car or level of this scene.
        Preferences::setInt(keys::modes, c.modes);
        Preferences::setInt(keys::carnum, c.carnum);
        save().CurrentLevel = c.currentLevel;
        scene.open();
        ASSERT_NE(scene.car(), nullptr);
        EXPECT_EQ(scene.car()->name(), c.car);
        EXPECT_EQ(w->find(c.car), scene.car());
        // The corrected index is written back, so a stored 45 reads 29 once the scene has started.
        EXPECT_EQ(save().CurrentLevel, c.levelKept);
        // The unused levels must be gone and not merely hidden, so the lookup has to return null
        // for 29 of the 30 names.
        for (int i = 0; i < 30; ++i) {
            if (i == c.levelKept) {
                ASSERT_NE(scene.level(i), nullptr);
                EXPECT_TRUE(scene.level(i)->activeSelf());
            } else {
                EXPECT_EQ(scene.level(i), nullptr) << "level " << i << " is destroyed";
            }
        }
        // Outside mode 2 the copy stays where its template was created, at the origin with no
        // turn.
        const Vec3 expected = c.atSpawnPoint ? template_test::spawnPosition(c.levelKept) : Vec3(0.0f);
        EXPECT_TRUE(near(scene.car()->transform().position(), expected));
        EXPECT_NEAR(scene.car()->transform().eulerAngles().y, c.atSpawnPoint ? 90.0f : 0.0f, 1e-3f);
    }
}

TEST(VT_GameController, TheCarIsThereBeforeAnythingInTheSceneStarts) {
    // The stunt controller finds the car by name when it starts, and the test drive's start stores
    // the previous car back into "carnum": the car must come from the choice made before the scene.
    TestWorld w;
    // The time limit serves as a marker here: isTimerEnabled turns true only when the controller
    // starts, which lets the test tell the awake frame from the start frame.
    TemplateScene scene(w, timed(1, 0));
    Preferences::setInt(keys::carnum, 2);
    w->loadScene("VT_Gameplay");
    w.step(); // built and awake, nothing started yet
    ASSERT_NE(game::VT_GameController::instance.get(), nullptr);
    EXPECT_FALSE(scene.controller().isTimerEnabled);
    ASSERT_NE(w->find("VtTestCar2(Clone)"), nullptr);
    // Changes the choice between the two frames. A car picked at start instead of at awake would
    // come out as VtTestCar0 and fail the checks below.
    Preferences::setInt(keys::carnum, 0);
    w.step();
    EXPECT_TRUE(scene.controller().isTimerEnabled);
    EXPECT_EQ(scene.car()->name(), "VtTestCar2(Clone)");
    EXPECT_EQ(w->find("VtTestCar0(Clone)"), nullptr);
}

TEST(VT_GameController, TheSceneStartsRunningWithSoundAndTellsItsListeners) {
    TestWorld w;
    Config config;
    // The scene builds PauseMenu hidden, so finding it active later shows that the start event
    // ran.
    config.adjust = [](game::VT_GameController& c) { c.LevelStartEvent.show = {c.Game_Elements.PauseMenu}; };
    // TemplateScene keeps its own copy of the config, so every change to it, including adjust, has
    // to be made before this line.
    TemplateScene scene(w, config);
    // Both the time scale and the audio pause outlive a scene load, so the new scene has to reset
    // them itself.
    w->setTimeScale(0.0f); // as a frozen result screen left it
    engine::AudioListener::setPause(true);
    scene.open();
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(scene.ui().PauseMenu->activeSelf()); // LevelStartEvent
}

TEST(VT_GameController, TheLevelListCountIsStoredSoThatProgressCanRise) {
    for (size_t count : {size_t{30}, size_t{36}}) {
        TestWorld w;
        Config config;
        // Config already starts with 30 levels, so the first pass keeps the default list and the
        // second lengthens it to 36.
        config.levels.resize(count);
        TemplateScene scene(w, config);
        scene.open();
        EXPECT_EQ(Preferences::getInt(keys::Playablelevels1), int(count));
        EXPECT_EQ(scene.controller().playableLevels, int(count));
    }
}

TEST(VT_GameController, CompletingTheHighestOpenLevelOpensTheNext) {
    struct Case {
        int level;   // stored "Level"
        int current; // the level played
        int levelAfter;
    };
    // The stored level rises by one only when the level played equals it. With {7, 7} it goes to
    // 8; with {5, 2} the played level is lower and 5 stays. In the last row, 30 is first brought
    // down to 29, which is below the stored 30, so nothing opens.
    for (const Case& c : {Case{1, 1, 2},   // the second level opens the third
                          {0, 0, 1},       // a fresh list whose "Level" was cleared
                          {7, 7, 8},       //
                          {30, 29, 30},    // a lower level opens nothing
                          {5, 2, 5},       //
                          {29, 29, 30},    // the last of the 30 levels opens one past them
                          {30, 30, 30}}) { // outside the list: played as level 29, opens nothing
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.current));
        TestWorld w;
        TemplateScene scene(w);
        save().setLevel(c.level);
        save().CurrentLevel = c.current;
        scene.open();
        scene.controller().levelCompleted();
        EXPECT_EQ(save().Level(), c.levelAfter);
    }
}

TEST(VT_GameController, ATimedLevelCountsDownOncePerSecondAndFailsAtZero) {
    TestWorld w;
    TemplateScene scene(w, timed(1, 0));
    scene.open(); // the first tick comes with the start: 59 s left
    game::VT_GameController& c = scene.controller();
    EXPECT_TRUE(c.isTimerEnabled);
    EXPECT_TRUE(scene.ui().Timer->activeSelf());
    EXPECT_FLOAT_EQ(c.LevelTime, 59.0f);
    EXPECT_EQ(c.time, "00:59");
    EXPECT_EQ(scene.ui().Timer_txt->text, "00:59");
    const engine::Vec4 white(1.0f);
    const engine::Vec4 red(1.0f, 0.0f, 0.0f, 1.0f);

    // Ticks fall on whole seconds after the start. Stopping at 43.5 s gives the first tick plus 43
    // more, so 60 - 44 = 16 s are left, and the half second keeps this and later checks away from
    // a tick's exact moment.
    w.advance(43.5f); // 44 ticks: 16 s left
    EXPECT_FLOAT_EQ(c.LevelTime, 16.0f);
    EXPECT_EQ(scene.ui().Timer_txt->color, white);
    w.advance(1.0f); // the 45th tick: 15 s left, the clock turns red
    EXPECT_FLOAT_EQ(c.LevelTime, 15.0f);
    EXPECT_EQ(c.minutes, 0);
    EXPECT_EQ(c.seconds, 15);
    EXPECT_EQ(scene.ui().Timer_txt->color, red);

    w.advance(15.0f); // 59.5 s after the start: the 60th tick, 59 s after the first
    EXPECT_FLOAT_EQ(c.LevelTime, 0.0f);
    EXPECT_EQ(c.time, "00:00");
    EXPECT_TRUE(scene.ui().levelFailedText->activeSelf());
    EXPECT_FALSE(scene.ui().LevelFailed->activeSelf());
    // The count comes from log lines that may already be there, so the test compares against a
    // baseline instead of expecting a fixed number.
    const int adsBefore = template_test::interstitialsAsked();

    w.advance(1.0f); // the failed panel 1 s later, with an interstitial, time stopped
    EXPECT_FALSE(scene.ui().levelFailedText->activeSelf());
    EXPECT_TRUE(scene.ui().LevelFailed->activeSelf());
    EXPECT_EQ(template_test::interstitialsAsked(), adsBefore + 1);
    EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
    // Takes the value as it stands when time stops, so the check below asks only that nothing
    // changes after that.
    const float frozen = c.LevelTime;

    w.advance(5.0f); // frozen: no more ticks, no second failure
    EXPECT_FLOAT_EQ(c.LevelTime, frozen);
    EXPECT_EQ(template_test::interstitialsAsked(), adsBefore + 1);
}

TEST(VT_GameController, TheTimeTextShowsMinutesAndSecondsInTwoDigits) {
    struct Case {
        int minutes, seconds;
        const char* first; // after the tick of the start
    };
    // The limit is counted in total seconds and the start's tick takes one off. For {0, 75} that
    // leaves 74 s, shown as 01:14, so seconds above 59 carry over into minutes.
    for (const Case& c : {Case{2, 5, "02:04"}, {0, 10, "00:09"}, {10, 0, "09:59"}, {0, 75, "01:14"}}) {
        TestWorld w;
        TemplateScene scene(w, timed(c.minutes, c.seconds));
        scene.open();
        EXPECT_EQ(scene.controller().time, c.first);
    }
}

TEST(VT_GameController, AnUntimedOrPausedClockDoesNotTick) {
    {
        TestWorld w;
        TemplateScene untimed(w);
        untimed.open();
        EXPECT_FALSE(untimed.controller().isTimerEnabled);
        EXPECT_FALSE(untimed.ui().Timer->activeSelf());
        w.advance(3.0f);
        // The text is first written by a tick, so a level without a limit leaves it empty.
        EXPECT_EQ(untimed.controller().time, "");
    }
    TestWorld w;
    TemplateScene paused(w, timed(0, 30));
    paused.open();
    // Set after the start's tick, so 29 s remain. Ten seconds pass without a change, and the
    // single second after the pause takes off exactly one: the missed ticks are not made up.
    paused.controller().TimerPaused = true;
    w.advance(10.0f);
    EXPECT_FLOAT_EQ(paused.controller().LevelTime, 29.0f);
    paused.controller().TimerPaused = false;
    w.advance(1.0f);
    EXPECT_FLOAT_EQ(paused.controller().LevelTime, 28.0f);
}

TEST(VT_GameController, CompletionPaysTheLevelRewardAndShowsThePanelASecondLater) {
    struct Case {
        bool rewardBase;
        int coins, gems;
        bool gemText; // the scene set levelCompleteGem
        int coinsPaid, gemsPaid;
        bool coinRow, gemRow, doubleButton; // shown afterwards
    };
    // The fourth row has a gem reward but no gem text: the gem row is still shown, yet no gems are
    // paid. The last row has amounts but is not a reward level, so nothing is paid and both rows
    // and the button are hidden.
    for (const Case& c : {Case{true, 250, 4, true, 250, 4, true, true, true},
                          {true, 250, 0, true, 250, 0, true, false, true},
                          {true, 0, 3, true, 0, 3, false, true, true},
                          {true, 250, 4, false, 250, 0, true, true, true},
                          {false, 250, 4, true, 0, 0, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + "/" + std::to_string(c.gems));
        TestWorld w;
        Config config = rewarding(c.coins, c.gems);
        // Overrides the flag that rewarding() always sets, which the last row needs.
        config.levels[0].isRewardBase = c.rewardBase;
        if (!c.gemText) {
            config.adjust = [](game::VT_GameController& g) { g.Game_Elements.levelCompleteGem = nullptr; };
        }
        TemplateScene scene(w, config);
        // Starting from balances other than zero shows that the reward is added to what the player
        // has and does not replace it.
        Preferences::setInt(keys::coins, 100);
        Preferences::setInt(keys::gems, 10);
        scene.open();
        scene.controller().levelCompleted();
        EXPECT_EQ(save().Coins(), 100 + c.coinsPaid);
        EXPECT_EQ(save().Gems(), 10 + c.gemsPaid);
        if (c.coinsPaid > 0) {
            EXPECT_EQ(scene.ui().levelCompleteReward->text, std::to_string(c.coinsPaid));
        }
        // This condition also protects the test: in the row without a gem text, gemsPaid is 0 and
        // the null reference is never followed.
        if (c.gemsPaid > 0) {
            EXPECT_EQ(scene.ui().levelCompleteGem->text, std::to_string(c.gemsPaid));
        }
        // These objects are children of the LevelComplete panel, which is still hidden at this
        // point, so only their own active flag can be checked.
        EXPECT_EQ(scene.ui().gameCompleteRewardCoinsObj->activeSelf(), c.coinRow);
        EXPECT_EQ(scene.ui().gameCompleteRewardGemsObj->activeSelf(), c.gemRow);
        EXPECT_EQ(scene.ui().doubleRewardBtn->activeSelf(), c.doubleButton);

        EXPECT_TRUE(scene.ui().levelCompleteText->activeSelf());
        EXPECT_FALSE(scene.ui().LevelComplete->activeSelf());
        const int adsBefore = template_test::interstitialsAsked();
        // The two advances add up to 1.1 s and so enclose the one-second delay: the panel is
        // hidden at 0.9 s and shown just after 1 s.
        w.advance(0.9f);
        EXPECT_FALSE(scene.ui().LevelComplete->activeSelf());
        w.advance(0.2f);
        EXPECT_TRUE(scene.ui().LevelComplete->activeSelf());
        EXPECT_FALSE(scene.ui().levelCompleteText->activeSelf());
        EXPECT_EQ(template_test::interstitialsAsked(), adsBefore + 1);
        EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
    }
}

TEST(VT_GameController, TheCompletionEventIsRaised) {
    TestWorld w;
    Config config;
    // Each event shows a different object that the scene keeps hidden, so the test can tell which
    // of the two was raised.
    config.adjust = [](game::VT_GameController& c) {
        c.LevelCompleteEvent.show = {c.Game_Elements.PauseMenu};
        c.LevelFailedEvent.show = {c.Game_Elements.LoadingScreen};
    };
    TemplateScene scene(w, config);
    scene.open();
    scene.controller().levelCompleted();
    EXPECT_TRUE(scene.ui().PauseMenu->activeSelf());
    EXPECT_FALSE(scene.ui().LoadingScreen->activeSelf());
}

TEST(VT_GameController, ARunEndsOnceWhicheverEndingComesFirst) {
    // Finished with half a second on the clock: the last tick falls inside the banner's second.
    {
        TestWorld w;
        // The start leaves 2 s and the tick at 1 s leaves 1. The level is finished at 1.5 s, so
        // the tick due at 2 s would reach zero before the panel appears at 2.5 s; it must not
        // start a failure.
        TemplateScene scene(w, timed(0, 3));
        scene.open();
        w.advance(1.5f);
        scene.controller().levelCompleted();
        w.advance(1.2f);
        EXPECT_TRUE(scene.ui().LevelComplete->activeSelf());
        EXPECT_FALSE(scene.ui().levelFailedText->activeSelf());
        EXPECT_FALSE(scene.ui().LevelFailed->activeSelf());
    }
    // Out of time, then a finish during the failure banner, then a second finish: nothing is paid.
    {
        TestWorld w;
        Config config = timed(0, 1);
        // Gives the level a reward so that a finish wrongly accepted after the failure would show
        // up in the coins.
        config.levels[0].isRewardBase = true;
        config.levels[0].coinReward = 500;
        TemplateScene scene(w, config);
        scene.open(); // 1 s limit: the first tick leaves 0 and fails
        EXPECT_TRUE(scene.ui().levelFailedText->activeSelf());
        scene.controller().levelCompleted();
        scene.controller().levelCompleted();
        EXPECT_EQ(save().Coins(), 0);
        EXPECT_FALSE(scene.ui().levelCompleteText->activeSelf());
        w.advance(1.2f);
        EXPECT_TRUE(scene.ui().LevelFailed->activeSelf());
        EXPECT_FALSE(scene.ui().LevelComplete->activeSelf());
    }
    // Two finishes pay once.
    {
        TestWorld w;
        TemplateScene scene(w, rewarding(300, 2));
        scene.open();
        scene.controller().levelCompleted();
        scene.controller().levelCompleted();
        EXPECT_EQ(save().Coins(), 300);
        EXPECT_EQ(save().Gems(), 2);
    }
}

TEST(VT_GameController, TheDoubledRewardAdPaysTheRewardOnceMore) {
    TestWorld w;
    TemplateScene scene(w, rewarding(250, 4));
    scene.open();
    game::VT_GameController& c = scene.controller();
    // Must leave the level's reward alone as well as the balance; otherwise the later completion
    // would pay 500 instead of 250.
    c.doubleRewardBtn(); // before the level is completed there is nothing to double
    EXPECT_EQ(save().Coins(), 0);
    EXPECT_EQ(c.levels[0].coinReward, 250);

    c.levelCompleted();
    ASSERT_EQ(save().Coins(), 250);
    // Makes sure the button is on beforehand, so that finding it off below can only come from the
    // grant.
    scene.ui().doubleRewardBtn->setActive(true);
    // The level's stored amounts double to 500 and 8, but only the original 250 and 4 are paid
    // again, which brings the balances to 500 and 8.
    c.doubleRewardBtn(); // "2xReward", granted at once by the stand-in ad manager
    EXPECT_EQ(c.levels[0].coinReward, 500);
    EXPECT_EQ(c.levels[0].gemReward, 8);
    EXPECT_EQ(save().Coins(), 500);
    EXPECT_EQ(save().Gems(), 8);
    EXPECT_EQ(scene.ui().levelCompleteReward->text, "500");
    EXPECT_EQ(scene.ui().levelCompleteGem->text, "8");
    EXPECT_FALSE(scene.ui().doubleRewardBtn->activeSelf());

    // The grant is still expected to return true, so that result does not mean that something was
    // paid; the unchanged balances show it.
    EXPECT_TRUE(game::RewardDispatch::grant("2xReward")); // a second grant pays nothing more
    EXPECT_EQ(save().Coins(), 500);
    EXPECT_EQ(save().Gems(), 8);
    EXPECT_EQ(c.levels[0].coinReward, 500);
}

TEST(VT_GameController, DoublingPaysOnlyWhatTheCompletionPaid) {
    struct Case {
        int coins, gems;
        bool gemText;
        int coinsAfter, gemsAfter; // after completion and doubling
    };
    // In the last row the gem text is missing, so completion pays no gems and doubling must not
    // pay any either, although the level lists 6. The second row expects 0 coins right after a
    // case that ended with 240, so it relies on cleared keys.
    for (const Case& c : {Case{120, 0, true, 240, 0}, {0, 6, true, 0, 12}, {120, 6, false, 240, 0}}) {
        TestWorld w;
        Config config = rewarding(c.coins, c.gems);
        if (!c.gemText) {
            config.adjust = [](game::VT_GameController& g) { g.Game_Elements.levelCompleteGem = nullptr; };
        }
        TemplateScene scene(w, config);
        scene.open();
        scene.controller().levelCompleted();
        // Calls the doubling step directly, without going through the button and the ad.
        scene.controller().doubleTheReward();
        EXPECT_EQ(save().Coins(), c.coinsAfter);
        EXPECT_EQ(save().Gems(), c.gemsAfter);
    }
}

TEST(VT_GameController, TheNextLevelReloadsTheSceneOnTheFollowingOrAReplayLevel) {
    struct Case {
        int current;
        int low, high; // the level played next lies in low..high
    };
    // Up to level 28 the next level is simply one higher. From 29 on, a replay level between 6 and
    // 28 is picked, even though this list goes on to index 31; the pick is not fixed, so the test
    // checks a range.
    for (const Case& c : {Case{0, 1, 1}, {12, 13, 13}, {28, 29, 29}, {29, 6, 28}, {31, 6, 28}}) {
        SCOPED_TRACE(c.current);
        TestWorld w;
        Config config;
        // With 32 entries, index 31 is a valid level and is not brought down to 29 during the
        // load.
        config.levels.resize(32);
        TemplateScene scene(w, config);
        save().CurrentLevel = c.current;
        scene.open();
        scene.controller().NextBtn();
        // Checked before the next frame, because the load happens in a later step and builds a new
        // scene with this object hidden again.
        EXPECT_TRUE(scene.ui().LoadingScreen->activeSelf());
        EXPECT_GE(save().CurrentLevel, c.low);
        EXPECT_LE(save().CurrentLevel, c.high);
        w.step(2);
        EXPECT_EQ(w->activeSceneName(), "VT_Gameplay");
        ASSERT_NE(scene.level(save().CurrentLevel), nullptr);
        // After the reload, scene.level() and scene.ui() look things up anew and so refer to the
        // new scene. A controller or widget pointer kept from before would belong to the old one.
        EXPECT_TRUE(scene.level(save().CurrentLevel)->activeSelf());
        EXPECT_FALSE(scene.ui().LoadingScreen->activeSelf()); // a fresh scene
    }
}

TEST(VT_GameController, RestartAndMainMenuShowTheLoadingScreenAndLoad) {
    struct Case {
        void (game::VT_GameController::*button)();
        const char* scene;
    };
    // Both buttons take no arguments and return nothing, so one table of member pointers covers
    // them. The stored level must survive either one.
    for (const Case& c : {Case{&game::VT_GameController::restart, "VT_Gameplay"},
                          {&game::VT_GameController::mainMenu, "VT_MainMenu"}}) {
        SCOPED_TRACE(c.scene);
        TestWorld w;
        TemplateScene scene(w);
        save().CurrentLevel = 3;
        scene.open();
        (scene.controller().*c.button)();
        EXPECT_TRUE(scene.ui().LoadingScreen->activeSelf());
        w.step();
        EXPECT_EQ(w->activeSceneName(), c.scene);
        EXPECT_EQ(save().CurrentLevel, 3);
    }
}

TEST(VT_GameController, TheMainMenuButtonLoadsTheSceneItNames) {
    TestWorld w;
    Config config;
    // Names a scene other than the usual menu, so the test fails if mainMenu() ignores the field
    // and loads a fixed scene.
    config.adjust = [](game::VT_GameController& c) { c.MainMenu = game::Scenes::VT_Gameplay; };
    TemplateScene scene(w, config);
    save().CurrentLevel = 2;
    scene.open();
    scene.controller().mainMenu();
    w.step(2);
    EXPECT_EQ(w->activeSceneName(), "VT_Gameplay");
    EXPECT_NE(scene.level(2), nullptr);
}

TEST(VT_GameController, PausingSilencesTheCarAndStopsTimeUntilResumed) {
    TestWorld w;
    TemplateScene scene(w, timed(0, 30));
    scene.open();
    // Connects the spawned car to the live stunt controller before the pause; the test after this
    // one covers a pause with no such controller.
    scene.stuntWithCar();
    // Looked up once while still active and kept, so the checks before and after resume() look at
    // the same object.
    GameObject* sounds = scene.car()->findChild("All Audio Sources");
    ASSERT_NE(sounds, nullptr);
    game::VT_GameController& c = scene.controller();

    c.gamePause();
    EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
    EXPECT_FALSE(sounds->activeSelf());
    EXPECT_TRUE(scene.ui().PauseMenu->activeSelf());
    // With the time scale at 0, these five seconds add no scaled time, so the value stays at the
    // 29 s left by the start's tick.
    w.advance(5.0f);
    EXPECT_FLOAT_EQ(c.LevelTime, 29.0f); // the clock waits in scaled time

    c.resume();
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_TRUE(sounds->activeSelf());
    EXPECT_FALSE(scene.ui().PauseMenu->activeSelf());
    w.advance(1.0f);
    EXPECT_FLOAT_EQ(c.LevelTime, 28.0f);
}

TEST(VT_GameController, PausingWithoutAStuntCarStillPauses) {
    TestWorld w;
    TemplateScene scene(w);
    scene.open();
    // Cleared after open(), so the scene itself starts normally and only the pause and resume meet
    // the null instance.
    game::Custom::instance = nullptr;
    scene.controller().gamePause();
    EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
    EXPECT_TRUE(scene.ui().PauseMenu->activeSelf());
    scene.controller().resume();
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
}

TEST(VT_GameController, TheObjectiveIsShownWhenTheLevelHasOne) {
    for (const char* objective : {"Reach the flag", ""}) {
        TestWorld w;
        Config config;
        config.levels[0].Objectives = objective;
        TemplateScene scene(w, config);
        scene.open();
        EXPECT_EQ(scene.ui().objectivePanel->activeSelf(), *objective != '\0');
        EXPECT_EQ(scene.ui().objectiveText->text, objective);
    }
}

TEST(VT_GameController, ASceneWithoutLevelsOrCarsStillStarts) {
    TestWorld w;
    Config config;
    // With an empty list there is no nearest level to fall back on, so the controller has to get
    // through start and completion without touching any level data.
    config.levels.clear();
    // No template is registered under this name, so no car is spawned and the reference stays
    // null; the controller must log this and carry on.
    config.adjust = [](game::VT_GameController& c) { c.players = {"NoSuchCar"}; };
    TemplateScene scene(w, config);
    scene.open();
    EXPECT_EQ(scene.car(), nullptr);
    EXPECT_FALSE(scene.controller().isTimerEnabled);
    EXPECT_TRUE(engine::logContains("no car template 'NoSuchCar'"));
    EXPECT_TRUE(engine::logContains("the scene has no levels"));
    scene.controller().levelCompleted(); // nothing to pay, nothing breaks
    EXPECT_EQ(save().Coins(), 0);
    EXPECT_FALSE(scene.ui().doubleRewardBtn->activeSelf());
}
