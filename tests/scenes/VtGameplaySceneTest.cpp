// The template driving scene as the stored choices set it up: a car index outside the garage's
// list drives the nearest car, a stunt level outside the list plays the nearest one, a test drive
// gives the player's own car back, the pause panel leaves or restarts a run, and a finished course
// moves the stored level on (from the endless run to a replay level) for the next run.
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/VT_GameController.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "scenes/TemplateCars.h"
#include "scenes/TemplateLevels.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>

namespace {

using testing_support::GameSession;

bool logged(const std::string& a, const std::string& b) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The driving scene loaded with these stored choices, a frame played.
bool drive(GameSession& g, int mode, int car, int level = 0) {
    return g.play(fmt::format("pref set int modes {}\npref set int carnum {}\npref set int stuntLevels {}\n"
                              "pref set int precar 1\nload VT_Gameplay\nframes 2",
                              mode, car, level));
}

/// The car the stunt controller drives: the level controller's copy of the stored garage car.
engine::GameObject* drivenCar(GameSession&) {
    game::Custom* custom = game::Custom::instance.get();
    return custom != nullptr ? custom->My_corolla_car.get() : nullptr;
}

TEST(VtGameplayScene, StoredCarOutsideTheGarageDrivesTheStarterCar) {
    const auto& cars = scenes::vt::templateCars();
    ASSERT_GT(cars.size(), 3u);
    struct Case {
        int stored;
        int driven;
        bool complaint;
    };
    const int last = static_cast<int>(cars.size()) - 1;
    const Case cases[] = {
        {3, 3, false}, {last, last, false}, {-1, 0, true}, {last + 1, last, true}, {99, last, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameSession g;
        ASSERT_TRUE(drive(g, 1, c.stored));
        engine::GameObject* car = drivenCar(g);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), cars[static_cast<size_t>(c.driven)].prefab + "(Clone)");
        EXPECT_TRUE(car->compareTag("Player"));
        EXPECT_EQ(logged(fmt::format("stored car {} ", c.stored), fmt::format("driving car {}", c.driven)),
                  c.complaint);
    }
}

TEST(VtGameplayScene, StoredStuntLevelOutsideTheListPlaysTheNearest) {
    const auto levels = scenes::vtplay::templateLevels();
    ASSERT_GT(levels.size(), 2u);
    const int last = static_cast<int>(levels.size()) - 1;
    struct Case {
        int stored;
        int played;
    };
    for (const Case& c : {Case{1, 1}, Case{last, last}, Case{-3, 0}, Case{last + 1, last}, Case{99, last}}) {
        SCOPED_TRACE(c.stored);
        GameSession g;
        ASSERT_TRUE(drive(g, 1, 0, c.stored));
        const auto& level = levels[static_cast<size_t>(c.played)];
        EXPECT_NE(g.world().findByPath(level.prefab + "(Clone)"), nullptr);
        for (int k = 0; k <= last; ++k) {
            if (k != c.played) {
                EXPECT_EQ(g.world().findByPath(levels[static_cast<size_t>(k)].prefab + "(Clone)"), nullptr)
                    << "level " << k;
            }
        }
        engine::GameObject* car = drivenCar(g);
        ASSERT_NE(car, nullptr);
        EXPECT_LT(glm::distance(car->transform().position(), level.start), 1.0f);
        EXPECT_EQ(logged(fmt::format("stored stunt level {} ", c.stored), "playing level"),
                  c.stored != c.played);
    }
}

TEST(VtGameplayScene, ThePausePanelLeavesOrRestartsTheRun) {
    struct Case {
        int mode;
        const char* button;
        const char* next;
    };
    const Case cases[] = {
        {2, "Menu", "VT_MainMenu"},
        {1, "Menu", "VT_MainMenu"},
        {1, "Restart", "VT_Gameplay"},
        {2, "Restart", "VT_Gameplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("mode {} {}", c.mode, c.button));
        GameSession g;
        ASSERT_TRUE(drive(g, c.mode, 5));
        if (c.mode == 1) {
            // A stunt level opens on its intro; the driving screen comes when it is skipped.
            ASSERT_TRUE(
                g.play("expect hidden VtGameplayHUD/DrivingUI/Pause\nclick VtGameplayIntro/Skip\nframes 1"));
        }
        ASSERT_TRUE(
            g.play("click VtGameplayHUD/DrivingUI/Pause\nframes 1\nexpect shown VtGameplayPanels/Pause"));
        EXPECT_EQ(g.world().timeScale(), 0.0f);
        ASSERT_TRUE(g.play(std::string("click VtGameplayPanels/Pause/Card/") + c.button + "\nframes 2"));
        EXPECT_EQ(engine::Preferences::getInt(game::keys::carnum), 5);
        EXPECT_EQ(g.world().activeSceneName(), c.next);
        EXPECT_EQ(g.world().timeScale(), 1.0f);
    }
}

// The test drive gives the player's own car (1) back as it starts, has no pause, and ends at 50 s
// in the garage.
TEST(VtGameplayScene, TestDriveGivesTheOwnCarBackAndEndsAfterFiftySeconds) {
    GameSession g;
    ASSERT_TRUE(drive(g, 4, 5));
    EXPECT_EQ(engine::Preferences::getInt(game::keys::carnum), 1);
    ASSERT_NE(drivenCar(g), nullptr);
    EXPECT_EQ(drivenCar(g)->name(), scenes::vt::templateCars()[5].prefab + "(Clone)");
    ASSERT_TRUE(g.play(
        "expect hidden VtGameplayHUD/DrivingUI/Pause\nexpect hidden VtGameplayHUD/DrivingUI/LevelTimer\n"
        "expect shown VtGameplayHUD/DrivingUI/TestDriveClock\nseconds 4.5\n"
        "expect text VtGameplayHUD/DrivingUI/TestDriveClock/Time \"00:45\"\n"
        "seconds 40\nexpect text VtGameplayHUD/DrivingUI/TestDriveClock/Time \"00:5\""));
    EXPECT_EQ(g.world().activeSceneName(), "VT_Gameplay");
    ASSERT_TRUE(g.play("seconds 6"));
    // Back to the garage it came from.
    EXPECT_EQ(g.world().activeSceneName(), "VT_PlayerSelection");
    EXPECT_EQ(engine::Preferences::getInt(game::keys::carnum), 1);
}

// The finish reached (the controller's completion called directly; vt_gameplay.tscript drives to it).
TEST(VtGameplayScene, FinishedCourseMovesTheStoredLevelOn) {
    const int last = static_cast<int>(scenes::vtplay::templateLevels().size()) - 1;
    struct Case {
        int level;
        int lowest, highest; ///< of the stored level after the finish
    };
    for (const Case& c : {Case{0, 1, 1}, Case{last - 1, last, last},
                          Case{last, game::Custom::kReplayFirst, game::Custom::kReplayLast}}) {
        SCOPED_TRACE(c.level);
        GameSession g;
        ASSERT_TRUE(drive(g, 1, 2, c.level));
        game::Custom* custom = game::Custom::instance.get();
        ASSERT_NE(custom, nullptr);
        custom->Level_Completed();
        ASSERT_TRUE(g.play("seconds 0.5\nexpect shown VtGameplayPanels/LevelComplete\n"
                           "expect hidden VtGameplayHUD/DrivingUI\n"
                           "expect shown VtGameplayPanels/LevelComplete/Card/Next"));
        const int stored = engine::Preferences::getInt(game::keys::stuntLevels);
        EXPECT_GE(stored, c.lowest);
        EXPECT_LE(stored, c.highest);
        ASSERT_TRUE(g.play("click VtGameplayPanels/LevelComplete/Card/Next\nframes 3"));
        EXPECT_EQ(g.world().activeSceneName(), "VT_Gameplay");
        EXPECT_NE(g.world().findByPath(fmt::format("Level {}(Clone)", stored + 1)), nullptr);
    }
}

// The endless run is the level list's last course whatever level is stored, with no city round it.
TEST(VtGameplayScene, TheEndlessRunPlaysTheListsLastLevel) {
    const auto levels = scenes::vtplay::templateLevels();
    ASSERT_GT(levels.size(), 1u);
    for (int stored : {0, 4, 99}) {
        SCOPED_TRACE(stored);
        GameSession g;
        ASSERT_TRUE(drive(g, 3, 0, stored));
        EXPECT_NE(g.world().findByPath(levels.back().prefab + "(Clone)"), nullptr);
        EXPECT_EQ(g.world().findByPath(levels.front().prefab + "(Clone)"), nullptr);
        EXPECT_EQ(g.world().findByPath("traffic_spawner"), nullptr);
        engine::GameObject* car = drivenCar(g);
        ASSERT_NE(car, nullptr);
        EXPECT_LT(glm::distance(car->transform().position(), levels.back().start), 1.0f);
        ASSERT_TRUE(g.play("expect text VtGameplayHUD/DrivingUI/Mode/Caption \"ENDLESS RUN\"\n"
                           "expect hidden VtGameplayPanels/LevelComplete"));
    }
}

TEST(VtGameplayScene, StoredModeOutsideTheListPlaysTheFreeRide) {
    for (int mode : {0, 5, -1}) {
        SCOPED_TRACE(mode);
        GameSession g;
        ASSERT_TRUE(drive(g, mode, 0));
        // Checked before the next commands, which start a new log.
        EXPECT_TRUE(logged(fmt::format("stored mode {} ", mode), "free ride"));
        ASSERT_TRUE(g.play("expect shown traffic_spawner\n"
                           "expect text VtGameplayHUD/DrivingUI/Mode/Caption \"DRIFT FREE RIDE\""));
        EXPECT_EQ(g.world().findByPath("VtGameplayHUD/DrivingUI/TestDriveClock"), nullptr);
    }
}

} // namespace

/// The shipped content copied into a scratch folder with the levels file replaced, the content
/// root pointed there for one test.
class LevelsFile {
public:
    explicit LevelsFile(const std::string& text) {
        const std::filesystem::path shipped = engine::content::ContentLibrary::root();
        std::filesystem::copy(shipped, m_dir.path(), std::filesystem::copy_options::recursive);
        std::ofstream(m_dir.path() / "template" / "levels.json", std::ios::trunc) << text;
        engine::content::ContentLibrary::clear();
        engine::content::ContentLibrary::setRoot(m_dir.path());
    }
    ~LevelsFile() {
        engine::content::ContentLibrary::setRoot({});
        engine::content::ContentLibrary::clear();
    }

private:
    testing_support::TempFolder m_dir{"template-levels"};
};

TEST(VtGameplayScene, TheShippedLevelRecordsCoverTheLevelList) {
    GameSession g;
    ASSERT_TRUE(drive(g, 2, 0));
    auto* level = game::VT_GameController::instance.get();
    ASSERT_NE(level, nullptr);
    // The next-level rule walks up to record 29 and draws replays below it.
    ASSERT_GE(level->levels.size(), 30u);
    EXPECT_EQ(level->levels.size(), scenes::vtplay::templateLevels().size());
    engine::GameObject* start = g.world().findByPath("VtGameplayController/car_pos");
    ASSERT_NE(start, nullptr);
    int lastReward = 0;
    for (size_t i = 0; i < level->levels.size(); ++i) {
        SCOPED_TRACE(i);
        const game::Level_Data& d = level->levels[i];
        EXPECT_EQ(d.SpawnPoint.get(), start);
        EXPECT_FALSE(d.Objectives.empty());
        EXPECT_TRUE(d.isRewardBase);
        EXPECT_GT(d.coinReward, lastReward) << "a later level pays more";
        EXPECT_GT(d.gemReward, 0);
        EXPECT_TRUE(d.isTimeBased);
        EXPECT_GT(d.Minutes * 60 + d.Seconds, 0);
        lastReward = d.coinReward;
    }
    // The free ride starts where the file puts it.
    engine::GameObject* car = drivenCar(g);
    ASSERT_NE(car, nullptr);
    EXPECT_LT(glm::distance(car->transform().position(), start->transform().position()), 1.0f);
}

// The free ride played on a file's first record: its start pose, its clock and its reward; a file
// the game cannot read leaves a ride with no records that can still be finished and left.
TEST(VtGameplayScene, TheFreeRideRunsOnTheLevelsFilesRecord) {
    {
        LevelsFile file(R"({ "content": 1, "objects": [ { "name": "VtGameplayController",
            "children": [ { "name": "car_pos", "position": [-37, 0.6, -200] }, { "name": "carpos_1" } ],
            "components": [ { "kind": "VT_GameController", "levels": [
              { "SpawnPoint": "VtGameplayController/car_pos", "Objectives": "Drift", "isTimeBased": true,
                "Minutes": 0, "Seconds": 20, "isRewardBase": true, "coinReward": 1234, "gemReward": 0 } ] } ] } ] })");
        GameSession g;
        ASSERT_TRUE(g.play("pref set int coins 0\npref set int gems 0"));
        ASSERT_TRUE(drive(g, 2, 0));
        engine::GameObject* car = drivenCar(g);
        ASSERT_NE(car, nullptr);
        EXPECT_LT(glm::distance(car->transform().position(), engine::Vec3(-37.0f, 0.6f, -200.0f)), 1.0f);
        ASSERT_TRUE(g.play("click VtGameplayHUD/DrivingUI/FinishRide\nseconds 1.5\n"
                           "expect shown VtGameplayPanels/DriftResults\n"
                           "expect text VtGameplayPanels/DriftResults/Card/RewardRow/Reward \"1234\"\n"
                           "expect hidden VtGameplayPanels/DriftResults/Card/GemRow\n"
                           "pref expect int coins 1234\npref expect int gems 0"));
    }
    {
        LevelsFile file(R"({ "content": 1, "objects": [ { "name": "VtGameplayController", )");
        GameSession g;
        ASSERT_TRUE(g.play("pref set int coins 0"));
        ASSERT_TRUE(drive(g, 2, 0));
        EXPECT_TRUE(logged("template/levels.json", "no level controller"));
        auto* level = game::VT_GameController::instance.get();
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->levels.empty());
        ASSERT_NE(drivenCar(g), nullptr);
        ASSERT_TRUE(
            g.play("seconds 2\nclick VtGameplayHUD/DrivingUI/FinishRide\nseconds 1.5\n"
                   "expect shown VtGameplayPanels/DriftResults\npref expect int coins 0\n"
                   "click VtGameplayPanels/DriftResults/Card/Menu\nuntil scene VT_MainMenu within 10"));
    }
}

/// The driven car's speed in km/h, 0 when there is none.
float speedOf(GameSession& g) {
    engine::GameObject* car = drivenCar(g);
    auto* controller = car ? car->getComponent<engine::CarController>() : nullptr;
    return controller ? controller->speed() : 0.0f;
}

float headingOf(GameSession& g) {
    engine::GameObject* car = drivenCar(g);
    return car ? car->transform().eulerAngles().y : 0.0f;
}

// Every sub-mode is driven with the keyboard's arrows and with the on-screen pedals and arrows, as
// a player holds them: each gets the car going and turns it. The stunt level starts from its
// skipped intro, the endless run once its start countdown has handed over the pedals.
TEST(VtGameplayScene, EverySubModeDrivesWithTheKeysAndTheOnScreenControls) {
    struct Case {
        int mode;
        const char* start; ///< what the player does before the car is theirs
    };
    const Case cases[] = {
        {1, "click VtGameplayIntro/Skip\nframes 2"},
        {2, "seconds 1"},
        {3, "until expect shown \"Mobile Controls/Throttle\" within 8\nframes 2"},
        {4, "seconds 1"},
    };
    for (const Case& c : cases) {
        for (bool keys : {true, false}) {
            SCOPED_TRACE(fmt::format("mode {} {}", c.mode, keys ? "keys" : "on-screen"));
            GameSession g({.drive = true});
            ASSERT_TRUE(drive(g, c.mode, 2));
            ASSERT_TRUE(g.play(c.start));
            ASSERT_TRUE(g.play(keys ? "press Up\nseconds 2.5"
                                    : "pointer-down \"Mobile Controls/Throttle\"\nseconds 2.5"));
            EXPECT_GT(speedOf(g), 30.0f);
            const float heading = headingOf(g);
            ASSERT_TRUE(
                g.play(keys ? "press Left\nseconds 0.6\nrelease Left"
                            : "pointer-up\npointer-down \"Mobile Controls/Left\"\nseconds 0.6\npointer-up"));
            const float turned = std::remainder(headingOf(g) - heading, 360.0f);
            EXPECT_LT(turned, -3.0f) << "turned " << turned << " degrees";
            ASSERT_TRUE(g.play(keys ? "release Up\npress Down\nseconds 2"
                                    : "pointer-down \"Mobile Controls/Brake\"\nseconds 2\npointer-up"));
            EXPECT_LT(speedOf(g), 10.0f);
        }
    }
}
