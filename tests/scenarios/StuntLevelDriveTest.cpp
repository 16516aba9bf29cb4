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

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

/// A point of the course's centre line, and how fast a driver takes it (km/h).
struct RoutePoint {
    Vec3 at;
    float kmh;
};

/// The centre line of a course from the pieces its generator laid, in the order it laid them: both
/// ends of every platform, ramp and slope, and the middle of every turn pad, which the driver takes
/// slowly (the sharper the turn, the slower), as the top of every slope.
std::vector<RoutePoint> routeOf(const engine::GameObject& level) {
    constexpr float kCruise = 150.0f;
    constexpr float kSlope = 75.0f;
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
                route.push_back({t.position(), std::clamp(55.0f - 0.45f * degrees, 22.0f, 45.0f)});
            }
            lastTurn = piece;
            continue;
        }
        float half = 0.0f;
        if (name == "Platform") {
            half = piece->getComponent<engine::BoxCollider>()->size().z * 0.5f;
        } else if (name == "Ramp" || name == "Descent") {
            const auto& mesh = piece->getComponent<engine::MeshRenderer>()->mesh;
            half = (mesh->boundsMax().z - mesh->boundsMin().z) * 0.5f;
        } else {
            continue;
        }
        Vec3 a = t.position() - ahead * half;
        Vec3 b = t.position() + ahead * half;
        // A slope is laid turned round: its first end is the one nearer where the route has got to.
        if (!route.empty() &&
            glm::distance(flat(b), flat(route.back().at)) < glm::distance(flat(a), flat(route.back().at))) {
            std::swap(a, b);
        }
        // Over the top of a slope steadily, so the car follows it down instead of flying off it.
        route.push_back({a, name == "Descent" ? kSlope : kCruise});
        route.push_back({b, kCruise});
    }
    return route;
}

/// A driver following a route: steers for a point a little way ahead on it and holds each stretch's
/// speed, braking in time for the slow points ahead (at a gentle 2.5 m/s²).
class RouteDriver {
public:
    explicit RouteDriver(std::vector<RoutePoint> route) : m_route(std::move(route)) {}

    /// The pedals and steering for this frame, as a `drive` command.
    std::string controls(const engine::CarController& car) {
        const Vec3 at = flat(car.gameObject().transform().position());
        // Move on along the route past the segments the car has left behind.
        while (m_next + 1 < m_route.size() && along(m_next, at) >= 1.0f) {
            ++m_next;
        }
        const Vec3 target = pointAhead(at, std::clamp(car.speed() / 3.6f * 0.45f, 3.5f, 12.0f));
        const Vec3 ahead = flat(car.gameObject().transform().forward());
        const Vec3 to = target - at;
        const float off = std::atan2(glm::cross(ahead, to).y, glm::dot(ahead, to));
        float steer = std::clamp(off / 0.4f, -1.0f, 1.0f);

        float kmh = m_route[m_next].kmh;
        const size_t coming = std::min(m_next + 1, m_route.size() - 1);
        float metres = glm::length(flat(m_route[coming].at) - at);
        for (size_t k = coming; k < m_route.size(); ++k) {
            if (k > coming) {
                metres += glm::length(flat(m_route[k].at - m_route[k - 1].at));
            }
            const float v = m_route[k].kmh / 3.6f;
            kmh = std::min(kmh, 3.6f * std::sqrt(v * v + 2.0f * 2.5f * std::max(metres - 10.0f, 0.0f)));
            if (metres > 200.0f) {
                break;
            }
        }
        float throttle = car.speed() < kmh ? 1.0f : 0.0f;
        float brake = car.speed() > kmh + 5.0f ? 1.0f : 0.0f;
        m_stuck = car.speed() < 3.0f && m_reversing == 0 ? m_stuck + 1 : 0;
        if (m_stuck > 60) {
            m_reversing = 60;
        }
        if (m_reversing > 0) {
            --m_reversing;
            throttle = -1.0f;
            brake = 0.0f;
            steer = -steer;
        }
        return fmt::format("drive {:.3f} {:.3f} {:.3f}\n", throttle, steer, brake);
    }

private:
    /// How far along segment `k` (0 at its start, 1 at its end) the point nearest `at` lies.
    float along(size_t k, Vec3 at) const {
        const Vec3 a = flat(m_route[k].at);
        const Vec3 d = flat(m_route[k + 1].at) - a;
        const float length2 = glm::dot(d, d);
        return length2 < 1e-4f ? 1.0f : glm::dot(at - a, d) / length2;
    }
    /// The point `lead` metres on along the route from the car's place on it.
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
        // Past the last point: straight on along the last stretch.
        const Vec3 last = flat(m_route.back().at) - flat(m_route[m_route.size() - 2].at);
        return from + glm::normalize(last) * lead;
    }

    std::vector<RoutePoint> m_route;
    size_t m_next = 0;
    int m_stuck = 0;
    int m_reversing = 0;
};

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
