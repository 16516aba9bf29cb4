// Every level of the level list is a course a player finishes at the wheel: a driver who only uses
// the pedals and the steering follows the level's road piece by piece, keeps to its middle (clear of
// the failure pads along its edges), slows for the turns, takes the jumps at speed and crosses the
// finish line without the level failing once.
#include "engine/content/ContentLibrary.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/GameManager.h"
#include "game/world/PlayerDetection.h"
#include "scenes/LevelListCourse.h"
#include "support/GameSession.h"
#include "support/LevelListRoute.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using testing_support::roadOf;
using testing_support::RouteDriver;
using testing_support::RoutePoint;

std::vector<std::string> levelFiles() {
    return engine::content::ContentLibrary::listFolder(scenes::levellist::kLevelFolder);
}

TEST(LevelListLevels, TheListHasItsNineteenLevelsEveryFileAmongThem) {
    EXPECT_EQ(levelFiles().size(), static_cast<size_t>(scenes::levellist::kListLevels));
    EXPECT_EQ(scenes::levellist::levels().size(), levelFiles().size()) << "a level file was left out";
}

class LevelListDrive : public testing::TestWithParam<int> {};

TEST_P(LevelListDrive, ADriverFollowingTheRoadFinishesTheLevelWithoutFailing) {
    const int k = GetParam();
    const std::vector<scenes::levellist::Level> levels = scenes::levellist::levels();
    ASSERT_GT(levels.size(), size_t(k));
    testing_support::GameSession g(testing_support::GameSession::Setup{.drive = true});
    ASSERT_TRUE(
        g.play("device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\npref set int PolicyAgreed 1\n"
               "pref set int Mode 1\npref set int LevelSelected " +
               std::to_string(k) + "\nload GamePlay\nframes 2\n"));
    auto* game = game::GameManager::instance.get();
    ASSERT_NE(game, nullptr);
    const engine::GameObject* level = game->Levels[size_t(k)].get();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->activeSelf());
    const std::vector<RoutePoint> route = roadOf(*level);
    ASSERT_GE(route.size(), 4u);
    RouteDriver driver(route, false);
    int frames = 0;
    for (; frames < 150 * 60 && !game->levelCompletePanel->activeInHierarchy(); ++frames) {
        const auto* car = engine::CarController::current();
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(g.play(driver.controls(*car)));
        g.host().frame();
        const Vec3 at = car->gameObject().transform().position();
        ASSERT_FALSE(game->levelFailedPanel->activeInHierarchy())
            << "the level failed near " << at.x << ", " << at.y << ", " << at.z << " after " << frames / 60
            << " s";
    }
    const engine::Transform& end = engine::CarController::current()->gameObject().transform();
    EXPECT_TRUE(game->levelCompletePanel->activeInHierarchy())
        << "not finished after " << frames / 60 << " s: the car stands at " << end.position().x << ", "
        << end.position().y << ", " << end.position().z << ", its roof "
        << (end.up().y > 0.5f ? "up" : "not up");
    EXPECT_TRUE(game::PlayerDetection::instance->completed);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelListDrive, testing::Range(0, scenes::levellist::kListLevels),
                         [](const testing::TestParamInfo<int>& level) {
                             return fmt::format("Level{:02d}", level.param + 1);
                         });

} // namespace
