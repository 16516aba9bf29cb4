/*
 * Runs the level controller against a small built scene and checks what it leaves in the world, in
 * the stored preferences and in the log. A test first writes the preferences, because set-up reads
 * them to pick the mode, the level and the car; then it builds the scene, usually steps the world
 * once, and calls the button handlers directly. Scene loads show up after a further step, while
 * time scale and stored values are checked right after the call.
 */
#include "game/levelplay/GameManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/levelplay/LevelListFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <memory>

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;
using levellist_test::LevelListScene;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

// Compares axis by axis, so two points can lie slightly further apart than the tolerance and still
// match.
bool near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, tolerance));
}

// Looks for a fragment inside the captured lines, so a test can name just the part of a message it
// depends on.
bool logged(const std::string& part) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(GameManager, ShowsOnlyTheChosenLevelAndPlacesTheChosenCarAtItsStart) {
    struct Case {
        int stored;   ///< "LevelSelected" before the scene
        int shown;    ///< the level on show
        int restored; ///< "LevelSelected" after the set-up
        int car;
    };
    // Index 18 is the highest one accepted: it stays stored although this scene has just three
    // levels. 19 and 40 lie past the list, so they are written back as 0 and level 0 is shown.
    for (auto [stored, shown, restored, car] :
         {Case{0, 0, 0, 0}, {2, 2, 2, 1}, {18, 18, 18, 0}, {19, 0, 0, 1}, {40, 0, 0, 0}}) {
        TestWorld w;
        Preferences::setInt(keys::Mode, 1);
        Preferences::setInt(keys::LevelSelected, stored);
        Preferences::setInt(keys::Car, car);
        LevelListScene s(w);
        s.build();
        SCOPED_TRACE("LevelSelected " + std::to_string(stored));
        EXPECT_EQ(Preferences::getInt(keys::LevelSelected), restored);
        if (shown >= LevelListScene::kLevels) {
            // The scene has fewer levels than the list: nothing to show, said in the log.
            EXPECT_TRUE(logged("level 18 is not in the scene's 3 levels"));
            EXPECT_TRUE(s.cars().empty());
            continue;
        }
        for (int i = 0; i < LevelListScene::kLevels; ++i) {
            EXPECT_EQ(s.levels[size_t(i)]->activeSelf(), i == shown) << "level " << i;
        }
        const std::vector<GameObject*> cars = s.cars();
        // Stops the test on a wrong count, because the lines below read cars[0].
        ASSERT_EQ(cars.size(), 1u);
        EXPECT_EQ(cars[0]->name(), "LL Car " + std::to_string(car) + "(Clone)");
        EXPECT_EQ(s.game->car(), cars[0]);
        EXPECT_TRUE(near(cars[0]->transform().position(), s.starts[size_t(shown)]->transform().position()));
        EXPECT_TRUE(near(cars[0]->transform().forward(), s.starts[size_t(shown)]->transform().forward()));
    }
}

TEST(GameManager, TheEndlessSettingShowsNoLevelAndPlacesNoCar) {
    TestWorld w;
    Preferences::setInt(keys::Mode, 2);
    // 25 is past the last level and would be reset to 0 in mode 1; here it must survive, which
    // shows that the level set-up is skipped altogether.
    Preferences::setInt(keys::LevelSelected, 25);
    LevelListScene s(w);
    s.build();
    for (GameObject* level : s.levels) {
        EXPECT_TRUE(level->activeSelf()); // left as the scene built them
    }
    EXPECT_TRUE(s.cars().empty());
    EXPECT_EQ(Preferences::getInt(keys::LevelSelected), 25);
}

TEST(GameManager, ACarOutsideTheShopOrWithoutAModelPlacesNothingAndSaysSo) {
    struct Case {
        int car;
        const char* model;
        const char* line;
    };
    // The first two indexes miss the two-entry shop list on either side. The third is a valid
    // index whose model name has no prefab, so the lookup fails one step later and logs a
    // different message.
    for (auto [car, model, line] : {Case{2, "LL Car 0", "car 2 is not among the shop's 2 cars"},
                                    {-1, "LL Car 0", "car -1 is not among"},
                                    {0, "No Such Car", "car model \"No Such Car\" is not a prefab"}}) {
        TestWorld w;
        Preferences::setInt(keys::Mode, 1);
        Preferences::setInt(keys::Car, car);
        LevelListScene s(w);
        // The list is replaced in the build callback, so the set-up that places the car already
        // reads these model names.
        s.build([&] { s.game->carsStatsValue = {{.CarModel = model}, {.CarModel = "LL Car 1"}}; });
        EXPECT_TRUE(s.levels[0]->activeSelf()); // the level still shows
        EXPECT_TRUE(s.cars().empty());
        EXPECT_EQ(s.game->car(), nullptr);
        EXPECT_TRUE(logged(line)) << line;
    }
}

TEST(GameManager, StartsAtNormalTimeWithTheReviveCountdownAtTen) {
    TestWorld w;
    Preferences::setInt(keys::Mode, 1);
    w->setTimeScale(1.5f); // the menu's shop runs faster
    LevelListScene s(w);
    s.build();
    w.step();
    EXPECT_EQ(game::GameManager::instance.get(), s.game);
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(s.game->reviveCounting, 10.0f);
    EXPECT_EQ(s.countDown->text, "10");
}

TEST(GameManager, TheResultPanelsHideTheInterfaceAndTheCompletePanelShowsTheWholeBalance) {
    for (bool completed : {true, false}) {
        TestWorld w;
        Preferences::setInt(keys::Mode, 1);
        Preferences::setInt(keys::Cash, 1234);
        LevelListScene s(w);
        s.build();
        w.step();
        // Starts from half speed so that the return to 1.0 is visible for both panels.
        w->setTimeScale(0.5f);
        completed ? s.game->onLevelComplete() : s.game->onLevelFailed();
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
        EXPECT_EQ(s.complete->activeSelf(), completed);
        EXPECT_EQ(s.failed->activeSelf(), !completed);
        EXPECT_FALSE(s.canvas->activeSelf());
        // The balance is written just for the complete panel; on failure the text stays empty.
        EXPECT_EQ(s.total->text, completed ? "1234" : "");
    }
}

TEST(GameManager, PauseStopsTimeUntilResume) {
    TestWorld w;
    Preferences::setInt(keys::Mode, 1);
    LevelListScene s(w);
    s.build();
    w.step();
    s.game->Pause();
    EXPECT_TRUE(s.pause->activeSelf());
    EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
    s.game->Resume();
    EXPECT_FALSE(s.pause->activeSelf());
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
}

TEST(GameManager, NextUnlocksOnlyFromTheHighestOpenLevelAndWrapsAfterTheLast) {
    struct Case {
        int selected, unlocked;
        int nextSelected, nextUnlocked;
    };
    // Unlocking needs the selected level to equal the highest open one. Level 3 of 7 moves the
    // selection to 4 and leaves 7 alone, and 5 of 4 moves to 6 without unlocking. From 18 the
    // selection wraps to 0 and the unlocked value stays at 18.
    for (auto [selected, unlocked, nextSelected, nextUnlocked] :
         {Case{0, 0, 1, 1}, {3, 7, 4, 7}, {17, 17, 18, 18}, {18, 18, 0, 18}, {18, 18, 0, 18}, {5, 4, 6, 4}}) {
        TestWorld w;
        Preferences::setInt(keys::Mode, 1);
        Preferences::setInt(keys::LevelSelected, selected);
        Preferences::setInt(keys::unlockedLevel, unlocked);
        LevelListScene s(w);
        s.build();
        w.step();
        // With time stopped, the scene must still be active after the following step.
        w->setTimeScale(0.0f);
        s.game->NextBtn();
        w.step();
        SCOPED_TRACE("level " + std::to_string(selected) + " of " + std::to_string(unlocked));
        EXPECT_EQ(Preferences::getInt(keys::LevelSelected), nextSelected);
        EXPECT_EQ(Preferences::getInt(keys::unlockedLevel), nextUnlocked);
        EXPECT_EQ(w->activeSceneName(), "GamePlay");
    }
}

TEST(GameManager, RestartAndMenuLeaveAtNormalTime) {
    struct Case {
        void (game::GameManager::*op)();
        const char* scene;
    };
    for (auto [op, scene] :
         {Case{&game::GameManager::Restart, "GamePlay"}, {&game::GameManager::MainMenu, "MainMenu"}}) {
        TestWorld w;
        Preferences::setInt(keys::Mode, 1);
        LevelListScene s(w);
        // GamePlay is made the active scene first, so MainMenu has to leave it and Restart has to
        // end up in it again.
        w->loadScene("GamePlay");
        w.step();
        s.build();
        w.step();
        s.game->Pause();
        (s.game->*op)();
        // Checked before the step: the button itself must undo the zero left by Pause, not the
        // scene that loads afterwards.
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
        w.step();
        EXPECT_EQ(w->activeSceneName(), scene);
        // Finding the marker object shows that the scene's content was built, not just that its
        // name changed.
        EXPECT_NE(w->find(std::string(scene) + " marker"), nullptr);
    }
}

TEST(GameManager, TheBoostPushesTheCarAgainstTheControllersFacingNotTheCars) {
    TestWorld w;
    Preferences::setInt(keys::Mode, 1);
    Preferences::setInt(keys::LevelSelected, 1); // its start faces east
    // The push shows up as a change of body velocity, so this test adds a physics system to the
    // world.
    w->addSystem(std::make_unique<engine::PhysicsWorld>());
    LevelListScene s(w);
    // Turned round: the push goes north, whichever way the car faces.
    s.build([&] { s.game->transform().setEulerAngles({0.0f, 180.0f, 0.0f}); });
    w.step();
    auto* body = s.game->car()->getComponent<engine::Rigidbody>();
    // Taken after the first step, so speed the car already had does not count as boost.
    const Vec3 before = body->velocity();
    s.game->carNos();
    w.step();
    const Vec3 gained = body->velocity() - before;
    // One step lasts a sixtieth of a second, so a push of 600 would add 10. The controller, turned
    // by 180 degrees, faces -z and the push goes to +z. The car faces east along x, so an x gain
    // near zero rules out its own facing.
    EXPECT_NEAR(gained.z, game::GameManager::kPush / 60.0f, 1.0f);
    EXPECT_NEAR(gained.x, 0.0f, 0.1f);
}
