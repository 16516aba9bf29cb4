// The template driving scene as the stored choices set it up: a car index outside the garage's
// list drives the starter car, a stunt level outside the list plays the nearest one, a test drive
// gives the player's own car back however the pause panel leaves it, and a finished course offers
// the next level only where there is one.
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/world/VtStuntRun.h"
#include "scenes/TemplateCars.h"
#include "scenes/TemplateLevels.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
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

engine::GameObject* drivenCar(GameSession& g) {
    engine::GameObject* player = g.world().findByPath("Player");
    return player != nullptr && player->childCount() == 1 ? player->child(0) : nullptr;
}

TEST(VtGameplayScene, StoredCarOutsideTheGarageDrivesTheStarterCar) {
    const auto& cars = scenes::vt::templateCars();
    ASSERT_GT(cars.size(), 3u);
    struct Case {
        int stored;
        int driven;
        bool complaint;
    };
    const Case cases[] = {{3, 3, false},
                          {static_cast<int>(cars.size()) - 1, static_cast<int>(cars.size()) - 1, false},
                          {-1, 0, true},
                          {static_cast<int>(cars.size()), 0, true},
                          {99, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameSession g;
        ASSERT_TRUE(drive(g, 1, c.stored));
        engine::GameObject* car = drivenCar(g);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), cars[static_cast<size_t>(c.driven)].prefab);
        EXPECT_TRUE(car->compareTag("Player"));
        EXPECT_EQ(logged(fmt::format("stored car {} ", c.stored), "driving car 0"), c.complaint);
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

TEST(VtGameplayScene, LeavingByThePausePanelGivesATestCarBack) {
    struct Case {
        int mode;
        const char* button;
        int carAfter;
        const char* next;
    };
    // The player's own car is car 1; car 5 is on test drive in mode 4 only.
    const Case cases[] = {
        {4, "Menu", 1, "VT_MainMenu"},
        {4, "Restart", 5, "VT_Gameplay"},
        {2, "Menu", 5, "VT_MainMenu"},
        {1, "Menu", 5, "VT_MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("mode {} {}", c.mode, c.button));
        GameSession g;
        ASSERT_TRUE(drive(g, c.mode, 5));
        ASSERT_TRUE(
            g.play("click VtGameplayHUD/DrivingUI/Pause\nframes 1\nexpect shown VtGameplayPanels/Pause"));
        EXPECT_EQ(g.world().timeScale(), 0.0f);
        ASSERT_TRUE(g.play(std::string("click VtGameplayPanels/Pause/Card/") + c.button + "\nframes 1"));
        EXPECT_EQ(engine::Preferences::getInt(game::keys::carnum), c.carAfter);
        EXPECT_EQ(game::LoadScene::SceneName, c.next);
        EXPECT_EQ(g.world().timeScale(), 1.0f);
    }
}

TEST(VtGameplayScene, TestDriveClockStopsWhilePaused) {
    GameSession g;
    ASSERT_TRUE(drive(g, 4, 5));
    ASSERT_TRUE(g.play("seconds 5\nexpect text VtGameplayHUD/DrivingUI/TestDriveClock/Time \"45\"\n"
                       "click VtGameplayHUD/DrivingUI/Pause\nseconds 30\n"
                       "expect text VtGameplayHUD/DrivingUI/TestDriveClock/Time \"45\"\n"
                       "click VtGameplayPanels/Pause/Card/Resume\nseconds 5\n"
                       "expect text VtGameplayHUD/DrivingUI/TestDriveClock/Time \"40\"\n"
                       "pref expect int carnum 5"));
}

// The finish reached (the volume's effect called directly; vt_gameplay.tscript drives to it).
TEST(VtGameplayScene, FinishedCourseOffersTheNextLevelWhereThereIsOne) {
    const int last = static_cast<int>(scenes::vtplay::templateLevels().size()) - 1;
    struct Case {
        int level;
        bool next;
        const char* afterNext;
        int storedAfter;
    };
    for (const Case& c : {Case{0, true, "VT_Gameplay", 1}, Case{last, false, "VT_LevelSelection", last}}) {
        SCOPED_TRACE(c.level);
        GameSession g;
        ASSERT_TRUE(drive(g, 1, 2, c.level));
        auto* run = g.world().findObjectOfType<game::VtStuntRun>();
        ASSERT_NE(run, nullptr);
        run->Level_Completed();
        ASSERT_TRUE(g.play(fmt::format("frames 1\nexpect shown VtGameplayPanels/LevelComplete\n"
                                       "expect hidden VtGameplayHUD/DrivingUI\nexpect {} "
                                       "VtGameplayPanels/LevelComplete/Card/Next",
                                       c.next ? "shown" : "hidden")));
        // A fall after the finish changes nothing.
        run->Level_Failed();
        ASSERT_TRUE(g.play("frames 1\nexpect hidden VtGameplayPanels/LevelFailed"));
        run->NextLevel();
        EXPECT_EQ(game::LoadScene::SceneName, c.afterNext);
        EXPECT_EQ(engine::Preferences::getInt(game::keys::stuntLevels), c.storedAfter);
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
