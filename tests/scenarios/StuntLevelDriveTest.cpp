// Every stunt level file is a course a player finishes at the wheel: a driver who only uses the
// pedals and the steering follows the level's own pieces in order, slows for the turns, takes the
// jumps at speed and reaches the finish without falling off once.
#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Gamplay.h"
#include "game/world/PoliceTrigger.h"
#include "scenes/StuntLevels.h"
#include "support/CourseDriver.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

using testing_support::RouteDriver;
using testing_support::routeOf;
using testing_support::RoutePoint;

std::vector<std::string> levelFiles() {
    return engine::content::ContentLibrary::listFolder(scenes::gameplay::kStuntLevelFolder);
}

class StuntLevelDrive : public testing::TestWithParam<int> {};

TEST_P(StuntLevelDrive, ADriverFollowingTheCourseReachesTheFinishWithoutFalling) {
    const int k = GetParam();
    const std::vector<scenes::gameplay::StuntLevel> levels = scenes::gameplay::stuntLevels();
    ASSERT_EQ(levels.size(), levelFiles().size()) << "a level file was left out";
    testing_support::GameSession g(testing_support::GameSession::Setup{.drive = true});
    ASSERT_TRUE(g.play("device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\npref set int mode 4\n"
                       "pref set int stuntLevels " +
                       std::to_string(k) + "\nload Gameplay\nseconds 5.6\n"));
    auto* game = g.world().findObjectOfType<game::Gamplay>();
    ASSERT_NE(game, nullptr);
    const engine::GameObject* level = nullptr;
    for (const engine::GameObject* root : g.world().roots()) {
        level = root->name() == levels[size_t(k)].prefab + "(Clone)" ? root : level;
    }
    ASSERT_NE(level, nullptr) << "the level's course is not in the scene";
    const std::vector<RoutePoint> route = routeOf(*level);
    ASSERT_GE(route.size(), 4u);
    RouteDriver driver(route);
    auto* hazards = game->HondaCar->gameObject().getComponent<game::PoliceTrigger>();
    ASSERT_NE(hazards, nullptr);
    const int lives = hazards->respawn;
    int frames = 0;
    // Where the car was a moment before it met the hazard: on (or just off) the course.
    std::vector<std::pair<Vec3, float>> trail(90, {game->HondaCar->position(), 0.0f});
    for (; frames < 120 * 60 && !game->LevelCompleteDialogue->activeInHierarchy(); ++frames) {
        const auto* car = engine::CarController::current();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(g.play(driver.controls(*car)));
        if (hazards->respawn == lives) {
            trail[size_t(frames) % trail.size()] = {car->gameObject().transform().position(), car->speed()};
        }
        g.host().frame();
        // Once over the finish line (the run slows to half speed) the car may roll off the end.
        ASSERT_TRUE(hazards->respawn == lives || g.world().timeScale() < 1.0f)
            << "the car fell off near " << trail[size_t(frames + 1) % trail.size()].first.x << ", "
            << trail[size_t(frames + 1) % trail.size()].first.y << ", "
            << trail[size_t(frames + 1) % trail.size()].first.z << " at "
            << trail[size_t(frames + 1) % trail.size()].second << " km/h after " << frames / 60 << " s";
    }
    const Vec3 end = game->HondaCar->position();
    EXPECT_TRUE(game->LevelCompleteDialogue->activeInHierarchy())
        << "after " << frames / 60 << " s the car stands at " << end.x << ", " << end.y << ", " << end.z;
}

INSTANTIATE_TEST_SUITE_P(StuntLevels, StuntLevelDrive,
                         testing::Range(0, static_cast<int>(levelFiles().size())),
                         [](const testing::TestParamInfo<int>& level) {
                             return fmt::format("Level{:02d}", level.param + 1);
                         });

} // namespace
