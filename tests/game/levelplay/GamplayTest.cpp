/*
 * Drives the main level controller through set-up, results, pausing, scene changes and police
 * reinforcements, using a fixture level whose objects are looked up by name. Stored preferences
 * choose mode, car, colour and stunt level and must be written before the first step, since set-up
 * reads them there; building the level already runs the creation stage. After that the tests call
 * the controller's methods directly and check visible objects, preferences, time scale and log
 * lines. Delays run on scaled time, so how far a test must advance depends on the time scale the
 * controller has just set.
 */
#include "engine/audio/AudioListener.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/menus/LoadScene.h"
#include "game/world/PoliceStars.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <glm/gtc/epsilon.hpp>

#include <limits>

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;
using level_test::Level;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

bool near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

/// What set-up leaves shown and hidden in one mode.
struct ModeCase {
    int mode;
    // Names of fixture objects expected to be active after set-up.
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

} // namespace

TEST(Gamplay, EachModeSwitchesItsObjects) {
    // An object in neither list is not checked for that mode, as with front_cam in modes 3 and 4.
    // "Map" and "map" are two different objects: mode 2 shows the first and hides the second.
    const std::vector<ModeCase> cases = {
        {1,
         {"mission_circle", "speed_cam", "traffic_spawner", "trafic_manager", "police_sound"},
         {"police_missions", "front_cam"}},
        {2,
         {"Map", "speedycamera", "police_missions", "police_sound"},
         {"traffic_spawner", "trafic_manager", "mission_circle", "speed_cam", "police_mission_hide", "map",
          "front_cam"}},
        {3,
         {"traffic_spawner", "trafic_manager", "police_sound"},
         {"mission_circle", "speed_cam", "police_mission_hide", "police_missions"}},
        {4,
         {"stuntTimer", "police_sound"},
         {"GamePlay_UI", "speed_cam_hide", "ITSMangaer", "ItsSpawn", "ControlObject", "env_game",
          "mission_circle", "speed_cam"}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        TestWorld w;
        // Mode 4 creates its stunt level from these templates during set-up, so they must be
        // registered before the step.
        level_test::registerStuntTemplates();
        Preferences::setInt(keys::mode, c.mode);
        Level level(w);
        level.build();
        // Start every object in the state opposite to the one expected.
        for (const auto& name : c.shown) {
            level[name]->setActive(false);
        }
        for (const auto& name : c.hidden) {
            level[name]->setActive(true);
        }
        // Set-up runs in this step, after the states were flipped, so an object that set-up
        // forgets keeps its wrong state and is reported.
        w.step();
        for (const auto& name : c.shown) {
            EXPECT_TRUE(level.shown(name)) << name;
        }
        for (const auto& name : c.hidden) {
            EXPECT_FALSE(level.shown(name)) << name;
        }
        EXPECT_TRUE(level.boost->enabled());
        EXPECT_FALSE(level.clock->enabled());
        // Mode 3 is the bomb run: the running flag, the first bomb and the panel holding the score
        // are on there and off in the other three modes.
        EXPECT_EQ(level.game->GameRunning, c.mode == 3);
        EXPECT_EQ(level.bomb(0)->enabled(), c.mode == 3);
        EXPECT_EQ(level.score->gameObject().parent()->activeSelf(), c.mode == 3);
    }
}

TEST(Gamplay, PlacesShowsAndTakesTheChosenCar) {
    struct Case {
        int mode;
        bool atSpawnPoint;
    };
    // Modes 0 and 5 lie outside the four handled ones: the chosen car is still shown and taken
    // over, but it stays where the scene put it.
    for (auto [mode, atSpawn] : {Case{1, true}, {2, true}, {3, true}, {0, false}, {5, false}}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TestWorld w;
        Preferences::setInt(keys::mode, mode);
        Preferences::setInt(keys::selectedCar, 2);
        Level level(w);
        level.build();
        // Read before the step, because set-up may move the car.
        const Vec3 scenePos = level.cars[2]->transform().position();
        w.step();
        EXPECT_EQ(level.game->carnumb, 2);
        EXPECT_TRUE(level.cars[2]->activeSelf());
        EXPECT_FALSE(level.cars[0]->activeSelf());
        // The controller must hold the body of the chosen car, since braking acts through it.
        EXPECT_EQ(level.game->HondaCar.get(), level.cars[2]->getComponent<engine::Rigidbody>());
        EXPECT_TRUE(near(level.cars[2]->transform().position(),
                         atSpawn ? level.carPos->transform().position() : scenePos));
        EXPECT_FALSE(level.clock->enabled());
    }
}

TEST(Gamplay, ModeFourStartsTheChosenCarOnTheChosenLevel) {
    TestWorld w;
    level_test::registerStuntTemplates();
    Preferences::setInt(keys::mode, 4);
    Preferences::setInt(keys::selectedCar, 1);
    Preferences::setInt(keys::stuntLevels, 1);
    Level level(w);
    level.build();
    w.step();
    // "(Clone)" is added to the template's name when it is instantiated, so the search has to
    // include it.
    EXPECT_NE(w->find("TestStunt1(Clone)"), nullptr);
    EXPECT_EQ(w->find("TestStunt0(Clone)"), nullptr);
    EXPECT_TRUE(near(level.cars[1]->transform().position(), level.stuntStarts[1]->transform().position()));
    // The stunt set-up also sets the car's top speed.
    EXPECT_FLOAT_EQ(level.cars[1]->getComponent<engine::CarController>()->maxspeed, 170.0f);

    // The start countdown: interface and controls come back after 5.5 s of scaled time.
    w.advance(5.4f);
    EXPECT_FALSE(level.shown("GamePlay_UI"));
    w.advance(0.2f);
    EXPECT_TRUE(level.shown("GamePlay_UI"));
    EXPECT_TRUE(level.shown("ControlObject"));
    EXPECT_FALSE(level.shown("stuntTimer"));
}

TEST(Gamplay, TheSceneCarTakesTheStuntStartWhenCreated) {
    TestWorld w;
    Level level(w);
    // No step follows: the car must be placed while the level is being built, before set-up reads
    // the stored choices.
    level.build();
    // stuntLevels holds its scene value (0) at creation.
    EXPECT_TRUE(near(level.cars[0]->transform().position(), level.stuntStarts[0]->transform().position()));
}

TEST(Gamplay, StoredIndexesOutsideTheListsFallBackToTheNearest) {
    struct Case {
        int car;
        int level;
        int carUsed;
        const char* levelMade;
    };
    // The fixture has three cars and two stunt levels. Car 7 becomes 2 and level 9 becomes 1, the
    // last entries; the negative values become 0. Both corrections are logged.
    for (auto [car, stunt, carUsed, made] :
         {Case{7, 9, 2, "TestStunt1(Clone)"}, {-3, -1, 0, "TestStunt0(Clone)"}}) {
        TestWorld w;
        level_test::registerStuntTemplates();
        Preferences::setInt(keys::mode, 4);
        Preferences::setInt(keys::selectedCar, car);
        Preferences::setInt(keys::stuntLevels, stunt);
        Level level(w);
        level.build();
        w.step();
        EXPECT_EQ(level.game->carnumb, carUsed);
        EXPECT_TRUE(level.cars[size_t(carUsed)]->activeSelf());
        EXPECT_NE(w->find(made), nullptr);
        EXPECT_TRUE(engine::logContains("is not among the 3 cars"));
        EXPECT_TRUE(engine::logContains("is not among the 2 levels"));
    }
}

TEST(Gamplay, PaintsTheBodyFromTheColourTable) {
    struct Case {
        int index;
        engine::Vec4 colour;
    };
    // Expected colours by stored index. Components run from 0 to 1, so the byte values 235 and 4
    // are divided by 255.
    for (auto [index, colour] : {Case{0, {1, 1, 1, 1}},
                                 {1, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
                                 {2, {0.5f, 0.5f, 0.5f, 1}},
                                 {3, {1, 0, 0, 1}},
                                 {4, {0, 0, 0, 1}},
                                 {5, {0, 0, 1, 1}}}) {
        TestWorld w;
        Preferences::setInt(keys::selectedcolor, index);
        Level level(w);
        level.build();
        w.step();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(level.paint->color, colour, 1e-6f))) << index;
    }
    TestWorld w;
    // Index 6 is one past the colours above: the body ends up at 0.3 grey and a message is logged.
    Preferences::setInt(keys::selectedcolor, 6);
    Level level(w);
    level.build();
    w.step();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(level.paint->color, engine::Vec4(0.3f, 0.3f, 0.3f, 1), 1e-6f)));
    // The text is matched literally, so changing this message in the game means changing this line
    // too.
    EXPECT_TRUE(engine::logContains("Incorrect intelligence level."));
}

TEST(Gamplay, CompletionUnlocksAndPaysOnlyForTheHighestOpenLevel) {
    struct Case {
        int stunt;
        int unlocked;
        int unlockedAfter;
        int gold;
        bool soundButtonsHidden;
    };
    // Finishing 3 with 3 open unlocks 4 and pays 300; replaying 2 with 3 open changes nothing. 20
    // is the last level that unlocks, so 21 and 25 pay nothing. The sound buttons follow the level
    // and not the payment: they are hidden for 2 as well, but not for 21 or 25.
    for (auto c : {Case{3, 3, 4, 300, true},
                   {20, 20, 21, 300, true},
                   {2, 3, 3, 0, true},
                   {21, 21, 21, 0, false},
                   {25, 25, 25, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.stunt) + "/" + std::to_string(c.unlocked));
        TestWorld w;
        Preferences::setInt(keys::mode, 1);
        Preferences::setInt(keys::stuntLevels, c.stunt);
        Preferences::setInt(keys::unlockedStuntLevel, c.unlocked);
        Level level(w);
        level.build();
        w.step();
        level.game->Level_Completed();
        EXPECT_EQ(Preferences::getInt(keys::unlockedStuntLevel), c.unlockedAfter);
        EXPECT_EQ(Preferences::getInt(keys::GoldAmount), c.gold);
        // True when both buttons are hidden; in the other cases at least one must still be
        // visible.
        EXPECT_EQ(!level.shown("hide_Volumeon") && !level.shown("hide_Volumeoff"), c.soundButtonsHidden);
        // The doubled-cash ad is offered only when there is a bonus to double.
        EXPECT_EQ(level.shown("double_cash_btn"), c.gold > 0);
        // Completion slows the world to half speed until the result screen appears.
        EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    }
}

// The unlock rule's top follows the scene's level list: the design's 20 (so unlocking stops at 21)
// when there are enough levels, and never past the list's second-to-last level when there are fewer.
TEST(Gamplay, TheLastUnlockingLevelFollowsTheLevelList) {
    struct Case {
        int levels;
        int completed; ///< the highest open level, finished
        int unlockedAfter;
    };
    // The limit is the smaller of 20 and the level count minus 2. With 5 levels it is 3, so
    // finishing 3 opens 4 and finishing 4 opens nothing. With 22 levels both values are 20, and
    // with 2 levels just level 0 unlocks another.
    for (auto c : {Case{24, 20, 21},
                   {24, 21, 21},
                   {5, 3, 4},
                   {5, 4, 4},
                   {22, 20, 21},
                   {22, 21, 21},
                   {2, 0, 1},
                   {2, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, finishing " + std::to_string(c.completed));
        TestWorld w;
        Preferences::setInt(keys::mode, 1);
        Preferences::setInt(keys::stuntLevels, c.completed);
        Preferences::setInt(keys::unlockedStuntLevel, c.completed);
        Level level(w);
        level.build();
        // The limit is set directly, so the test does not have to build that many levels. It must
        // be in place before Level_Completed reads it.
        level.game->lastUnlockingLevel = game::Gamplay::lastUnlockingLevelOf(c.levels);
        w.step();
        level.game->Level_Completed();
        EXPECT_EQ(Preferences::getInt(keys::unlockedStuntLevel), c.unlockedAfter);
        // Unlock and payment go together: the 300 is due exactly when the stored level rises.
        EXPECT_EQ(Preferences::getInt(keys::GoldAmount), c.unlockedAfter > c.completed ? 300 : 0);
    }
}

TEST(Gamplay, TheCompleteScreenComesAfterOneScaledSecond) {
    TestWorld w;
    Level level(w);
    level.build();
    w.step();
    level.game->Level_Completed();
    // At time scale 0.5 one scaled second is two real ones.
    w.advance(1.9f);
    EXPECT_FALSE(level.shown("LevelCompleteDialogue"));
    w.advance(0.2f);
    EXPECT_TRUE(level.shown("LevelCompleteDialogue"));
    EXPECT_FALSE(level.shown("GamePlay_UI"));
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    // The flag is set by the complete screen as well, so it does not tell a loss from a win.
    EXPECT_TRUE(level.game->failed);
    EXPECT_EQ(level_test::interstitialsAsked(), 1);
}

TEST(Gamplay, OnlyTheFirstResultScreenOfARunShowsAnInterstitial) {
    TestWorld w;
    Level level(w);
    level.build();
    w.step();
    level.game->Level_Completed();
    // 2.5 s is beyond the two real seconds the complete screen needs, so that screen has used up
    // the run's interstitial before the failure arrives.
    w.advance(2.5f);
    level.game->Level_Failed();
    // The fail screen must appear between 0.1 and 0.3 s after the call, and it does not close the
    // complete screen.
    w.advance(0.1f);
    EXPECT_FALSE(level.shown("LevelFailDG"));
    w.advance(0.2f);
    EXPECT_TRUE(level.shown("LevelFailDG"));
    EXPECT_TRUE(level.shown("LevelCompleteDialogue"));
    level.game->Level_Completed();
    w.advance(2.5f);
    EXPECT_EQ(level_test::interstitialsAsked(), 1);
    // Finishing again pays nothing more: the level after it is already open.
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 300);
}

TEST(Gamplay, DoubledCashPaysTheBonusOnceAndOnlyWhenItWasPaid) {
    struct Case {
        int stunt;
        int goldAfterAd;
    };
    // The unlocked level is left at its default. Finishing level 0 pays 300 and the doubling adds
    // 300 more; level 5 is not the highest open one, so there is no bonus and the doubling adds
    // nothing.
    for (auto [stunt, gold] : {Case{0, 600}, {5, 0}}) {
        TestWorld w;
        Preferences::setInt(keys::stuntLevels, stunt);
        Level level(w);
        level.build();
        w.step();
        level.game->Level_Completed();
        w.advance(2.5f);
        level.game->DoubleCash();
        EXPECT_EQ(Preferences::getInt(keys::GoldAmount), gold);
        EXPECT_FALSE(level.shown("double_cash_btn"));
        // A second request must not pay again: the gold stays at 600, or at 0.
        level.game->DoubleCash();
        EXPECT_EQ(Preferences::getInt(keys::GoldAmount), gold);
    }
}

TEST(Gamplay, ACompletionThatPaysNothingNewOffersNoDoubledCash) {
    TestWorld w;
    Preferences::setInt(keys::stuntLevels, 0);
    Level level(w);
    level.build();
    w.step();
    level.game->Level_Completed();
    ASSERT_TRUE(level.shown("double_cash_btn"));
    // Grants the reward directly, without going through the ad request.
    level.game->rewardDoubleCash();
    EXPECT_FALSE(level.shown("double_cash_btn"));
    // The finish trigger fires again: the bonus is already doubled, so no ad is offered again.
    level.game->Level_Completed();
    EXPECT_FALSE(level.shown("double_cash_btn"));
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 600);
}

TEST(Gamplay, TheBonusAndItsDoubleIntoAFullWalletLeaveItFull) {
    TestWorld w;
    Preferences::setInt(keys::stuntLevels, 0);
    // The wallet starts 100 below the int limit, so adding 300 would overflow. The sum has to stop
    // at the limit, and doubling from there must leave it unchanged.
    Preferences::setInt(keys::GoldAmount, std::numeric_limits<int>::max() - 100);
    Level level(w);
    level.build();
    w.step();
    level.game->Level_Completed();
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), std::numeric_limits<int>::max());
    level.game->rewardDoubleCash();
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), std::numeric_limits<int>::max());
}

TEST(Gamplay, ButtonsHandOverToTheLoadingScreen) {
    TestWorld w;
    // The loading scene needs an entry in the build list to be loaded; its content does not matter
    // here, so its builder is empty.
    w->setBuildList({{"LoadingScene", [](engine::SceneBuild&) {}}});
    Preferences::setInt(keys::stuntLevels, 4);
    Level level(w);
    level.build();
    w.step();
    // The stored value is changed after set-up. NextLevel must still write 5, the level read at
    // set-up plus one, and not 10.
    Preferences::setInt(keys::stuntLevels, 9);
    w->setTimeScale(0.5f);
    level.game->NextLevel();
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 5);
    EXPECT_EQ(Preferences::getInt(keys::gotolevel), 1);
    // The final target is kept in a static field, while the scene actually loaded is the loading
    // screen.
    EXPECT_EQ(game::LoadScene::SceneName, "MainMenu");
    // NextLevel leaves the time scale as it was; Restart, called below, sets it back to 1.
    EXPECT_FLOAT_EQ(w->timeScale(), 0.5f);
    level.game->Restart();
    EXPECT_EQ(game::LoadScene::SceneName, "Gameplay");
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    w.step();
    EXPECT_EQ(w->activeSceneName(), "LoadingScene");
}

TEST(Gamplay, PauseSteeringBrakeAndSound) {
    TestWorld w;
    Level level(w);
    level.build();
    level["pause"]->setActive(false);
    w.step();
    level.game->Pause();
    EXPECT_TRUE(level.shown("pause"));
    EXPECT_FALSE(level.shown("timeres_"));
    EXPECT_FLOAT_EQ(w->timeScale(), 0.0f); // the pause panel stops time
    EXPECT_EQ(level_test::interstitialsAsked(), 1);
    struct Case {
        void (game::Gamplay::*op)();
        int mode;
    };
    // Choosing a control scheme stores its number and also closes the pause panel, so the game is
    // paused again before the next choice.
    for (auto [op, mode] : {Case{&game::Gamplay::stering_controller, 2},
                            {&game::Gamplay::tilt_controller, 1},
                            {&game::Gamplay::arrow_controller, 0}}) {
        level.game->Pause();
        (level.game->*op)();
        EXPECT_EQ(engine::VehicleSettings::mobileControlMode(), mode);
        EXPECT_FALSE(level.shown("pause"));
        EXPECT_TRUE(level.shown("timeres_"));
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    }
    engine::Rigidbody* body = level.cars[0]->getComponent<engine::Rigidbody>();
    // The brake works through the body's drag: 1.0 while held and 0.05 after release.
    level.game->ApplyBrake();
    EXPECT_FLOAT_EQ(body->drag, 1.0f);
    level.game->ReleaseBrake();
    EXPECT_FLOAT_EQ(body->drag, 0.05f);

    // The button toggles a static flag on the listener, so the second press also leaves sound on
    // for whatever runs next in the process.
    level.game->Voulme();
    EXPECT_TRUE(engine::AudioListener::pause());
    level.game->Voulme();
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST(Gamplay, PauseStopsTimeAndTheCarsSoundAndResumeGivesBackWhatWasThere) {
    // How the run stood when the player paused: driving, slowed by a finish, frozen on a speed
    // camera's photo.
    for (float before : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE("time scale before the pause " + std::to_string(before));
        TestWorld w;
        Level level(w);
        level.build();
        GameObject* sounds = nullptr;
        // Pausing silences the car by switching off this child object, so it is created before
        // set-up runs.
        w.build([&] { sounds = w.make("All Audio Sources", level.cars[0]); });
        w.step();
        w->setTimeScale(before);
        level.game->Pause();
        EXPECT_TRUE(level.shown("pause"));
        EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
        EXPECT_FALSE(sounds->activeInHierarchy());
        // A second press while the panel is up (the key under it) is still the same pause.
        level.game->Pause();
        w.step(10);
        level.game->ResumeGame();
        EXPECT_FALSE(level.shown("pause"));
        EXPECT_TRUE(level.shown("timeres_"));
        EXPECT_FLOAT_EQ(w->timeScale(), before);
        // The sound object returns with the panel's closing even where the restored time scale is
        // 0.
        EXPECT_TRUE(sounds->activeInHierarchy());
        // A car whose sound was already off stays silent after the pause.
        sounds->setActive(false);
        level.game->Pause();
        level.game->ResumeGame();
        EXPECT_FALSE(sounds->activeInHierarchy());
        EXPECT_FLOAT_EQ(w->timeScale(), before);
    }
}

TEST(Gamplay, LeavingFromThePausePanelLeavesTimeRunning) {
    struct Case {
        void (game::Gamplay::*leave)();
        const char* target;
    };
    for (auto [leave, target] :
         {Case{&game::Gamplay::menu, "MainMenu"}, {&game::Gamplay::Restart, "Gameplay"}}) {
        SCOPED_TRACE(target);
        TestWorld w;
        w->setBuildList({{"LoadingScene", [](engine::SceneBuild&) {}}});
        Level level(w);
        level.build();
        w.step();
        level.game->Pause();
        (level.game->*leave)();
        EXPECT_EQ(game::LoadScene::SceneName, target);
        // Checked without a step, so the leaving button itself has to undo the pause before the
        // next scene loads.
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    }
}

TEST(Gamplay, ThePursuitsFirstReinforcementComesNearWhereThePlayerStarts) {
    // The scene's own car (car 0) waits on the stunt start until set-up places the chosen car:
    // the reinforcement is picked from where the player drives off, whichever car was chosen.
    for (int chosen : {0, 1}) {
        SCOPED_TRACE("car " + std::to_string(chosen));
        TestWorld w;
        // A bare object stands in for the police car, since the test checks just where it is
        // placed.
        engine::PrefabRegistry::add(
            {"TestPolice", [](engine::World& world) { return world.createObject("Police"); }});
        Preferences::setInt(keys::mode, 2);
        Preferences::setInt(keys::selectedCar, chosen);
        Level level(w);
        level.build();
        const Vec3 start = level.carPos->transform().position();
        // One candidate point lies 40 units from the spawn point and one 40 units from the stunt
        // start. A pick made before the car is moved would choose the second.
        for (Vec3 at :
             {start + Vec3(0, 0, 40), level.stuntStarts[0]->transform().position() + Vec3(0, 0, 40)}) {
            GameObject* p = w.make("PolicePoint");
            p->transform().setPosition(at);
            level.game->PolicePositions.push_back(p);
        }
        // Mode 2 sends the first police car during set-up, so points and template must be in place
        // before the step.
        level.game->policeCarPrefab = "TestPolice";
        w.step();
        ASSERT_TRUE(level.game->SpawnedCar);
        EXPECT_TRUE(near(level.cars[size_t(chosen)]->transform().position(), start));
        EXPECT_TRUE(near(level.game->SpawnedCar->transform().position(), start + Vec3(0, 0, 40)));
    }
}

TEST(Gamplay, ReinforcementsComeFromTheNearestPointFarEnoughAway) {
    TestWorld w;
    engine::PrefabRegistry::add(
        {"TestPolice", [](engine::World& world) { return world.createObject("Police"); }});
    Preferences::setInt(keys::mode, 1);
    Level level(w);
    level.build();
    std::vector<GameObject*> points;
    // The point at 10 units is too close to be used, and of the other two the nearer one, at 40,
    // wins over 90.
    for (float z : {10.0f, 40.0f, 90.0f}) {
        GameObject* p = w.make("PolicePoint");
        p->transform().setPosition(level.carPos->transform().position() + Vec3(0, 0, z));
        level.game->PolicePositions.push_back(p);
    }
    level.game->policeCarPrefab = "TestPolice";
    w.step();
    level.game->SpawnPoliceCar();
    ASSERT_TRUE(level.game->SpawnedCar);
    EXPECT_TRUE(near(level.game->SpawnedCar->transform().position(),
                     level.carPos->transform().position() + Vec3(0, 0, 40)));
    // It faces the player.
    EXPECT_TRUE(near(level.game->SpawnedCar->transform().forward(), Vec3(0, 0, -1)));
    // Mode 1 shows both of these after set-up; sending a police car hides them.
    EXPECT_FALSE(level.shown("mission_circle"));
    EXPECT_FALSE(level.shown("speed_cam"));

    level.game->policeCarPrefab = "NoSuchCar";
    GameObject* before = level.game->SpawnedCar.get();
    level.game->SpawnPoliceCar();
    // With an unknown template the earlier car stays referenced and the failure is logged.
    EXPECT_EQ(level.game->SpawnedCar.get(), before);
    EXPECT_TRUE(engine::logContains("no police car template 'NoSuchCar'"));
}

TEST(Gamplay, BombModeShowsTheRunScoreAndTheBest) {
    TestWorld w;
    Preferences::setInt(keys::mode, 3);
    Preferences::setInt(keys::highscore, 42);
    Level level(w);
    level.build();
    w.step();
    // Set after the first step; the next step refreshes the text. 17.8 is cut to 17, not rounded
    // to 18, and the stored best of 42 stays because the run is below it.
    level.bomb(0)->score = 17.8f;
    w.step();
    EXPECT_EQ(level.score->text, "17");
    EXPECT_EQ(level.highScore->text, "42");
}
