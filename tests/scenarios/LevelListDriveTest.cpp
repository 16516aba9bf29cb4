// Every level of the level list is a course a player finishes at the wheel: a driver who only uses
// the pedals and the steering follows the level's road piece by piece, keeps to its middle (clear of
// the failure pads along its edges), slows for the turns, takes the jumps at speed and crosses the
// finish line without the level failing once.
#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/GameManager.h"
#include "game/world/PlayerDetection.h"
#include "scenes/LevelListCourse.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

/// A point of the road's centre line, and how fast a driver takes it (km/h).
struct RoutePoint {
    Vec3 at;
    float kmh;
};

/// The centre line from the pieces the generator laid, in its order: both ends of every platform and
/// ramp, and the middle of every turn pad, taken slower the sharper the turn.
std::vector<RoutePoint> routeOf(const engine::GameObject& level) {
    constexpr float kCruise = 120.0f;
    std::vector<RoutePoint> route;
    const engine::GameObject* lastTurn = nullptr;
    for (const engine::GameObject* piece : level.children()) {
        const std::string& name = piece->name();
        const engine::Transform& t = piece->transform();
        const Vec3 ahead = t.rotation() * engine::kForward;
        if (name == "Turn") {
            // A turn is two pads on one centre: the heading in, and the heading out.
            if (lastTurn != nullptr &&
                glm::distance(lastTurn->transform().position(), t.position()) < 0.01f) {
                const Vec3 in = lastTurn->transform().rotation() * engine::kForward;
                const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(in, ahead), -1.0f, 1.0f)));
                route.push_back({t.position(), std::clamp(60.0f - 0.6f * degrees, 30.0f, 50.0f)});
            }
            lastTurn = piece;
            continue;
        }
        float half = 0.0f;
        if (name == "Platform") {
            half = piece->getComponent<engine::BoxCollider>()->size().z * 0.5f;
        } else if (name == "Ramp") {
            const auto& mesh = piece->getComponent<engine::MeshRenderer>()->mesh;
            half = (mesh->boundsMax().z - mesh->boundsMin().z) * 0.5f;
        } else {
            continue;
        }
        route.push_back({t.position() - ahead * half, kCruise});
        route.push_back({t.position() + ahead * half, kCruise});
    }
    return route;
}

/// Steers for a point a little way ahead on the route and holds each stretch's speed, braking in
/// time for the slow points ahead.
class RouteDriver {
public:
    explicit RouteDriver(std::vector<RoutePoint> route) : m_route(std::move(route)) {}

    std::string controls(const engine::CarController& car) {
        const Vec3 at = flat(car.gameObject().transform().position());
        while (m_next + 1 < m_route.size() && along(m_next, at) >= 1.0f) {
            ++m_next;
        }
        const Vec3 target = pointAhead(at, std::clamp(car.speed() / 3.6f * 0.45f, 3.5f, 12.0f));
        const Vec3 ahead = flat(car.gameObject().transform().forward());
        const Vec3 to = target - at;
        const float off = std::atan2(glm::cross(ahead, to).y, glm::dot(ahead, to));
        const float steer = std::clamp(off / 0.4f, -1.0f, 1.0f);
        float kmh = m_route[m_next].kmh;
        const size_t coming = std::min(m_next + 1, m_route.size() - 1);
        float metres = glm::length(flat(m_route[coming].at) - at);
        for (size_t k = coming; k < m_route.size() && metres < 200.0f; ++k) {
            if (k > coming) {
                metres += glm::length(flat(m_route[k].at - m_route[k - 1].at));
            }
            const float v = m_route[k].kmh / 3.6f;
            kmh = std::min(kmh, 3.6f * std::sqrt(v * v + 2.0f * 2.5f * std::max(metres - 10.0f, 0.0f)));
        }
        const float throttle = car.speed() < kmh ? 1.0f : 0.0f;
        const float brake = car.speed() > kmh + 5.0f ? 1.0f : 0.0f;
        return fmt::format("drive {:.3f} {:.3f} {:.3f}\n", throttle, steer, brake);
    }

private:
    float along(size_t k, Vec3 at) const {
        const Vec3 a = flat(m_route[k].at);
        const Vec3 d = flat(m_route[k + 1].at) - a;
        const float length2 = glm::dot(d, d);
        return length2 < 1e-4f ? 1.0f : glm::dot(at - a, d) / length2;
    }
    Vec3 pointAhead(Vec3 at, float lead) const {
        if (m_next + 1 >= m_route.size()) {
            return flat(m_route.back().at);
        }
        const Vec3 a = flat(m_route[m_next].at);
        const Vec3 b = flat(m_route[m_next + 1].at);
        Vec3 from = a + (b - a) * std::clamp(along(m_next, at), 0.0f, 1.0f);
        for (size_t k = m_next + 1; k < m_route.size(); ++k) {
            const Vec3 to = flat(m_route[k].at);
            const float left = glm::length(to - from);
            if (left >= lead) {
                return from + (to - from) * (lead / left);
            }
            lead -= left;
            from = to;
        }
        const Vec3 last = flat(m_route.back().at) - flat(m_route[m_route.size() - 2].at);
        return from + glm::normalize(last) * lead;
    }

    std::vector<RoutePoint> m_route;
    size_t m_next = 0;
};

std::vector<std::string> levelFiles() {
    return engine::content::ContentLibrary::listFolder(scenes::levellist::kLevelFolder);
}

TEST(LevelListLevels, TheListHasItsNineteenLevelsEveryFileAmongThem) {
    EXPECT_EQ(levelFiles().size(), static_cast<size_t>(scenes::levellist::kLevelCount));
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
    const std::vector<RoutePoint> route = routeOf(*level);
    ASSERT_GE(route.size(), 4u);
    RouteDriver driver(route);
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
    EXPECT_TRUE(game->levelCompletePanel->activeInHierarchy())
        << "not finished after " << frames / 60 << " s";
    EXPECT_TRUE(game::PlayerDetection::instance->completed);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelListDrive, testing::Range(0, scenes::levellist::kLevelCount),
                         [](const testing::TestParamInfo<int>& level) {
                             return fmt::format("Level{:02d}", level.param + 1);
                         });

} // namespace
