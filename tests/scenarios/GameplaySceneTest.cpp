// The driving scene "Gameplay" as the game builds it: every mode sets up with every part in place,
// the loading screen's bar moves while it is built, every stunt level is a course a car can
// start, save, fall off and finish, and its countdown holds the car until "GO!".
#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/Gamplay.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/world/DownForce.h"
#include "game/world/PoliceTrigger.h"
#include "scenes/CityContent.h"
#include "scenes/GameplayParts.h"
#include "scenes/StuntLevels.h"
#include "support/GameSession.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>
#include <map>
#include <set>
#include <string>

namespace {

/// The game with the driver's `drive` command, launched at its first scene.
class DrivingGame : public testing_support::GameSession {
public:
    DrivingGame() : GameSession(Setup{.drive = true}) {}
};

/// Lines the game logged about scene parts it had to do without.
std::vector<std::string> missingParts() {
    std::vector<std::string> out;
    for (const std::string& line : engine::logLines()) {
        if (line.find("is not set") != std::string::npos || line.find("Gamplay:") != std::string::npos ||
            line.find("has no") != std::string::npos || line.find("does not exist") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

/// The traffic on the road now: how many cars, and how many of them are moving.
struct Traffic {
    int cars = 0;
    int moving = 0;
};
Traffic trafficOf(engine::World& world) {
    Traffic t;
    for (engine::CarController* car : world.findObjectsOfType<engine::CarController>()) {
        if (car->gameObject().compareTag("Traffic")) {
            ++t.cars;
            t.moving += car->speed() > 5.0f ? 1 : 0;
        }
    }
    return t;
}

/// Where every car in the scene stands (player, traffic, police), by object.
std::map<const engine::GameObject*, engine::Vec3> carPositions(engine::World& world) {
    std::map<const engine::GameObject*, engine::Vec3> out;
    for (engine::CarController* car : world.findObjectsOfType<engine::CarController>()) {
        out[&car->gameObject()] = car->gameObject().transform().position();
    }
    return out;
}

/// The interstitial that pausing asks for, closed by the player when it lets them (none shows
/// when the networks have nothing to fill).
const char* kCloseTheAdIfAny = "until expect shown AdOverlay/FullScreenAd/Close within 10\n"
                               "click AdOverlay/FullScreenAd/Close\nframes 1\n";

/// A player who accepted the ad policy, with ad networks that fill or do not.
std::string fillLines(bool fill) {
    return std::string("pref set int PolicyAgreed 1\n") +
           (fill ? "ads fill A on\nads fill B on\n" : "ads fill A off\nads fill B off\n");
}

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

/// One frame at the wheel of the player's car, as a player steers by eye: towards `target`, at
/// about `kmh`. A car that has stood still with the pedal down for a second backs off first.
class Wheel {
public:
    explicit Wheel(DrivingGame& g) : m_g(g) {}

    bool frame(engine::Vec3 target, float kmh) {
        engine::CarController* car = engine::CarController::current();
        if (car == nullptr) {
            return false;
        }
        const engine::Transform& t = car->gameObject().transform();
        const engine::Vec3 to = flat(target - t.position());
        const engine::Vec3 ahead = flat(t.forward());
        // Positive to the right, as the car's steering.
        const float off = std::atan2(glm::cross(ahead, to).y, glm::dot(ahead, to));
        float steer = std::clamp(off / 0.45f, -1.0f, 1.0f);
        float throttle = car->speed() < kmh ? 1.0f : 0.0f;
        float brake = car->speed() > kmh + 8.0f ? 1.0f : 0.0f;
        m_stuckFrames = car->speed() < 3.0f && m_reverseFrames == 0 ? m_stuckFrames + 1 : 0;
        if (m_stuckFrames > 60) {
            m_reverseFrames = 60;
        }
        if (m_reverseFrames > 0) {
            --m_reverseFrames;
            throttle = -1.0f; // held at a standstill, the brake pedal reverses
            brake = 0.0f;
            steer = -steer;
        }
        if (!m_g.play(fmt::format("drive {:.3f} {:.3f} {:.3f}\n", throttle, steer, brake))) {
            return false;
        }
        m_g.host().frame();
        return true;
    }
    bool letGo() { return m_g.play("drive 0 0\n"); }

private:
    DrivingGame& m_g;
    int m_stuckFrames = 0;
    int m_reverseFrames = 0;
};

/// The speed (km/h) to drive at `metres` before a turn taken at `turnKmh`: what braking at a
/// comfortable 4 m/s² still brings down to the turn's speed, and no more than `cruiseKmh`.
float approachSpeed(float metres, float turnKmh, float cruiseKmh) {
    constexpr float kDeceleration = 4.0f;
    const float turn = turnKmh / 3.6f;
    return std::min(cruiseKmh,
                    3.6f * std::sqrt(turn * turn + 2.0f * kDeceleration * std::max(metres - 8.0f, 0.0f)));
}

/// Drives along `route` (slowing for each turn) until `done` holds (true) or `seconds` have been
/// driven (false).
bool driveRoute(DrivingGame& g, const std::vector<engine::Vec3>& route, const std::function<bool()>& done,
                float seconds) {
    constexpr float kReached = 9.0f;    // metres: a point counts as passed this close
    constexpr float kTurnSpeed = 38.0f; // km/h into a turn
    constexpr float kCruise = 120.0f;   // km/h on a straight
    Wheel wheel(g);
    size_t next = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        if (done()) {
            return wheel.letGo();
        }
        engine::CarController* car = engine::CarController::current();
        if (car == nullptr) {
            return false;
        }
        const engine::Vec3 at = car->gameObject().transform().position();
        while (next + 1 < route.size() && glm::length(flat(route[next] - at)) < kReached) {
            ++next;
        }
        const float metres = glm::length(flat(route[next] - at));
        const bool last = next + 1 == route.size();
        if (!wheel.frame(route[next], last ? kCruise : approachSpeed(metres, kTurnSpeed, kCruise))) {
            return false;
        }
    }
    wheel.letGo();
    return false;
}

/// The stunt levels the scene offers, read from their files.
const std::vector<scenes::gameplay::StuntLevel>& stuntLevels() {
    static const std::vector<scenes::gameplay::StuntLevel> levels = scenes::gameplay::stuntLevels();
    return levels;
}

/// Stunt level `k`'s course, placed at the origin and through its first frame; null (with a
/// failure) when no prefab has the level's name.
engine::GameObject* placeStuntLevel(testing_support::TestWorld& w, int k) {
    const engine::Prefab prefab = engine::PrefabRegistry::find(stuntLevels()[size_t(k)].prefab);
    EXPECT_TRUE(prefab.valid());
    if (!prefab.valid()) {
        return nullptr;
    }
    engine::GameObject* level = w->instantiate(prefab, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    w.step();
    return level;
}

} // namespace

TEST(GameplayScene, ThePursuitIsWonByDrivingRoundTheSpikesToTheArch) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 2\npref set int GoldAmount 0\npref set int stuntLevels 0\n"
                       "pref set int unlockedStuntLevel 0\nload Gameplay\nseconds 1\n"));
    // The whole escape at the wheel, police behind: up the avenue, right before the spike strip on
    // it, east along the road north of the middle ring and left up the east edge to the arch (the
    // pursuit script starts its escape on that last street).
    using engine::Vec3;
    const std::vector<Vec3> route{{3, 0, 108}, {16, 0, 117}, {228, 0, 117}, {243, 0, 132}, {243, 0, 262}};
    auto* complete = g.world().findByPath("GameplayPanels/LevelComplete");
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(driveRoute(
        g, route, [&] { return complete->activeInHierarchy(); }, 60.0f))
        << "the car stopped at "
        << glm::to_string(engine::CarController::current()->gameObject().transform().position());
    const Vec3 end = engine::CarController::current()->gameObject().transform().position();
    // Through the arch, rolling out under the finish's drag while the complete screen comes.
    EXPECT_LT(glm::length(Vec3(end.x, 0.0f, end.z) - scenes::gameplay::cityEscape()), 25.0f);
    ASSERT_TRUE(g.play("pref expect int GoldAmount 300\npref expect int unlockedStuntLevel 1\n"
                       "expect hidden GameplayPanels/LevelFailed\n"));
}

TEST(GameplayScene, ThePausePanelHoldsTheRunWithTrafficOnUntilResumed) {
    struct Case {
        int mode;
        bool adsFill;
        bool throttleHeld; ///< the player keeps the pedal down through the pause
    };
    for (auto [mode, adsFill, throttleHeld] :
         {Case{1, true, true}, {1, false, true}, {3, true, false}, {3, false, false}}) {
        SCOPED_TRACE("mode " + std::to_string(mode) + (adsFill ? ", ads filling" : ", no ads"));
        DrivingGame g;
        ASSERT_TRUE(
            g.play(std::string(fillLines(adsFill)) + "pref set int mode " + std::to_string(mode) +
                   "\nload Gameplay\nseconds 4.5\nexpect shown \"Mobile Controls\"\npress Up\nseconds 4\n" +
                   (throttleHeld ? "" : "release Up\n")));
        engine::CarController* car = engine::CarController::current();
        ASSERT_NE(car, nullptr);
        EXPECT_GT(car->speed(), 20.0f);
        const Traffic before = trafficOf(g.world());
        EXPECT_GE(before.cars, 3);
        EXPECT_GE(before.moving, 1);

        ASSERT_TRUE(
            g.play("click GameplayHUD/DrivingUI/Pause\nframes 1\nexpect shown GameplayPanels/Pause\n"));
        if (adsFill) {
            ASSERT_TRUE(g.play(kCloseTheAdIfAny));
        }
        EXPECT_FLOAT_EQ(g.world().timeScale(), 0.0f);
        const float speed = car->speed();
        const double clock = g.world().time();
        const auto cars = carPositions(g.world());
        // Long enough for a coasting bomb car to stop and go off, were time running.
        ASSERT_TRUE(g.play("seconds 8\nexpect shown GameplayPanels/Pause\n"
                           "expect hidden \"police_cars/PlayerCar0/All Audio Sources\"\n"));
        EXPECT_FLOAT_EQ(car->speed(), speed);
        EXPECT_EQ(g.world().time(), clock);
        EXPECT_EQ(carPositions(g.world()), cars) << "nothing drives under the pause panel";
        if (mode == 3) {
            ASSERT_TRUE(g.play("expect Carblast.exploded false\nexpect hidden GameplayPanels/LevelFailed\n"));
        }

        ASSERT_TRUE(
            g.play("click GameplayPanels/Pause/Card/Resume\nframes 1\nexpect hidden GameplayPanels/Pause\n"
                   "expect shown \"police_cars/PlayerCar0/All Audio Sources\"\n"
                   "press Up\nseconds 1\n"));
        EXPECT_FLOAT_EQ(g.world().timeScale(), 1.0f);
        EXPECT_GT(g.world().time(), clock);
        EXPECT_NE(carPositions(g.world()), cars);

        // And out through the pause panel's menu button, traffic and all.
        ASSERT_TRUE(
            g.play("release Up\nclick GameplayHUD/DrivingUI/Pause\nframes 1\n" +
                   std::string(adsFill ? kCloseTheAdIfAny : "") +
                   "click GameplayPanels/Pause/Card/Menu\nuntil scene MainMenu within 30\nframes 2\n"));
        EXPECT_FLOAT_EQ(g.world().timeScale(), 1.0f);
    }
}

TEST(GameplayScene, PausingOnASpeedCamerasPhotoKeepsThePhotoFrozen) {
    for (bool adsFill : {true, false}) {
        SCOPED_TRACE(adsFill ? "ads filling" : "no ads");
        DrivingGame g;
        ASSERT_TRUE(g.play(fillLines(adsFill) +
                           "pref set int mode 1\npref set int GoldAmount 0\nload Gameplay\nseconds 4.5\n"
                           "press Up\nuntil expect shown GameplayPanels/SpeedCaptured within 25\nrelease Up\n"
                           "click GameplayHUD/DrivingUI/Pause\nframes 1\n" +
                           std::string(adsFill ? kCloseTheAdIfAny : "")));
        // The pause panel lies over the photo: neither a finger nor the photo's key reaches its
        // CONTINUE, which would start time again under the PAUSED card.
        EXPECT_FALSE(g.play("click GameplayPanels/SpeedCaptured/Card/Continue\n"));
        ASSERT_TRUE(g.play("tap Return\nframes 1\nexpect shown GameplayPanels/SpeedCaptured\n"
                           "expect shown GameplayPanels/Pause\n"));
        EXPECT_FLOAT_EQ(g.world().timeScale(), 0.0f);
        ASSERT_TRUE(
            g.play("click GameplayPanels/Pause/Card/Resume\nframes 1\nexpect hidden GameplayPanels/Pause\n"));
        // Back on the photo as it was: frozen, front camera on, chase camera and controls away.
        EXPECT_FLOAT_EQ(g.world().timeScale(), 0.0f);
        const double clock = g.world().time();
        ASSERT_TRUE(g.play("seconds 2\nexpect shown GameplayPanels/SpeedCaptured\nexpect shown FrontCamera\n"
                           "expect hidden DriveCamera\nexpect hidden \"Mobile Controls\"\n"));
        EXPECT_EQ(g.world().time(), clock);
        ASSERT_TRUE(g.play(
            "click GameplayPanels/SpeedCaptured/Card/Continue\nframes 1\npref expect int GoldAmount 150\n"
            "expect shown DriveCamera\nexpect shown \"Mobile Controls\"\nseconds 1\n"));
        EXPECT_FLOAT_EQ(g.world().timeScale(), 1.0f);
        EXPECT_GT(g.world().time(), clock);
    }
}

TEST(GameplayScene, ThePursuitsOpeningReinforcementComesNearThePlayer) {
    for (int chosen : {0, 3}) {
        SCOPED_TRACE("car " + std::to_string(chosen));
        DrivingGame g;
        ASSERT_TRUE(g.play("pref set int mode 2\npref set int selectedCar " + std::to_string(chosen) +
                           "\nload Gameplay\nframes 1\nexpect Gamplay.SpawnedCar \"PoliceCar(Clone)\"\n"));
        auto* level = g.world().findObjectOfType<game::Gamplay>();
        ASSERT_NE(level, nullptr);
        const engine::Vec3 player = level->police_cars[size_t(chosen)]->transform().position();
        const engine::Vec3 police = level->SpawnedCar->transform().position();
        EXPECT_LT(glm::length(player - scenes::gameplay::citySpawn()), 1.0f);
        // The nearest crossing at least the minimum distance away: 40 m behind the start.
        EXPECT_GE(glm::length(police - player), level->policeSpawnMinDistance);
        EXPECT_LT(glm::length(police - player), level->policeSpawnMinDistance + 5.0f);
    }
}

TEST(GameplayScene, EveryModeSetsUpWithAllItsParts) {
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        DrivingGame g;
        engine::clearLogLines();
        ASSERT_TRUE(g.play("pref set int mode " + std::to_string(mode) + "\nload Gameplay\nseconds 6\n"));
        EXPECT_EQ(g.world().activeSceneName(), "Gameplay");
        EXPECT_EQ(missingParts(), std::vector<std::string>{});
        auto* level = g.world().findObjectOfType<game::Gamplay>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->police_cars.size(), 5u);
        EXPECT_GE(level->Levels.size(), 22u);
        EXPECT_EQ(level->Levels.size(), level->StuntPositions.size());
        EXPECT_EQ(level->lastUnlockingLevel, std::min(20, static_cast<int>(level->Levels.size()) - 2));
        // The chosen car is the one driven, and the only one shown.
        int shown = 0;
        for (const auto& car : level->police_cars) {
            shown += car->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(&level->HondaCar->gameObject(), level->police_cars[0].get());
    }
}

TEST(GameplayScene, TheLoadingBarMovesWhileTheSceneIsBuilt) {
    DrivingGame g;
    game::LoadScene::SceneName = "Gameplay";
    g.world().loadScene("LoadingScene");
    std::set<int> seen;
    for (int frame = 0; frame < 200 && g.world().activeSceneName() != "Gameplay"; ++frame) {
        g.host().frame();
        if (auto* loader = g.world().findObjectOfType<game::LoadScene>()) {
            seen.insert(loader->loadingvalue);
        }
    }
    EXPECT_EQ(g.world().activeSceneName(), "Gameplay");
    // One value per build step at least: the bar does not jump from empty to full.
    EXPECT_GE(seen.size(), 6u) << "distinct percentages shown";
}

TEST(GameplayScene, RestartBuildsAFreshRunThroughTheLoadingScreen) {
    DrivingGame g;
    // A phone the ad manager leaves alone, so no interstitial holds the run.
    ASSERT_TRUE(
        g.play("device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\n"
               "pref set int mode 2\nload Gameplay\nseconds 2\ncall Gamplay.Level_Failed\nseconds 1\n"
               "expect shown GameplayPanels/LevelFailed\n"
               "call Gamplay.Restart\nuntil scene LoadingScene within 2\nuntil scene Gameplay within 20\n"
               "seconds 1\nexpect hidden GameplayPanels/LevelFailed\nexpect Gamplay.failed false\n"
               "expect shown PursuitMap\n"));
    // One run's worth of everything: the old scene is gone, its reinforcements with it.
    EXPECT_EQ(g.world().findObjectsOfType<game::Gamplay>().size(), 1u);
    int reinforcements = 0;
    for (engine::GameObject* r : g.world().roots()) {
        reinforcements += r->name() == "PoliceCar(Clone)" ? 1 : 0;
    }
    EXPECT_EQ(reinforcements, 1);
}

TEST(GameplayScene, EveryStuntLevelIsACourseToStartSaveFallAndFinish) {
    testing_support::TestWorld w;
    auto* physics = w->addSystem(std::make_unique<engine::PhysicsWorld>());
    // Every level file is a level of the list.
    EXPECT_EQ(stuntLevels().size(),
              engine::content::ContentLibrary::listFolder(scenes::gameplay::kStuntLevelFolder).size());
    int lastRamps = 0;
    for (int k = 0; k < static_cast<int>(stuntLevels().size()); ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        engine::GameObject* level = placeStuntLevel(w, k);
        ASSERT_NE(level, nullptr) << "no prefab for the level";
        std::map<std::string, int> tags;
        int ramps = 0;
        level->visit(true, [&](const engine::GameObject& o) {
            ++tags[o.tag()];
            ramps += o.name() == "Ramp" ? 1 : 0;
            return true;
        });
        EXPECT_EQ(tags["Finish"], 1);
        EXPECT_EQ(tags["SavePoint"], 1);
        EXPECT_EQ(tags["GameOver"], 1);
        EXPECT_GE(tags["Bottle"], 3);
        if (k >= 6) {
            EXPECT_GE(tags["downforce"], 1);
            EXPECT_GT(level->getComponentsInChildren<game::DownForce>().size(), 0u);
        }
        // Harder levels jump more often.
        EXPECT_GE(ramps, lastRamps);
        lastRamps = ramps;
        // The start pose stands on the track, and the hazard lies below everything.
        const engine::Vec3 start = stuntLevels()[size_t(k)].start;
        engine::RaycastHit hit;
        ASSERT_TRUE(physics->raycast(start, -engine::kUp, 3.0f, hit));
        EXPECT_NEAR(hit.distance, scenes::gameplay::kCarOnRoad, 0.05f);
        engine::GameObject* hazard = level->findChild("GameOverVolume");
        ASSERT_NE(hazard, nullptr);
        EXPECT_LT(hazard->transform().position().y, start.y - 15.0f);
        w->destroy(level);
        w.step();
    }
}

namespace {

/// Where a car leaves a stunt course: 4 m off both sides of every piece of its track (at its middle
/// and both ends), flying off at the stunt cars' top speed along the piece, straight off it or
/// between the two, and 4 m past every ramp's lip, rolling into the gap; wherever nothing solid
/// lies below.
struct Drop {
    engine::Vec3 at;
    std::vector<engine::Vec3> velocities;
    std::string beside;
};

std::vector<Drop> dropsBeside(const engine::GameObject& level, engine::PhysicsWorld& physics) {
    std::vector<Drop> drops;
    int index = 0;
    for (const engine::GameObject* piece : level.children()) {
        const std::string& name = piece->name();
        engine::Vec3 half;
        if (name == "Platform" || name == "Turn") {
            half = piece->getComponent<engine::BoxCollider>()->size() * 0.5f;
        } else if (name == "Ramp" || name == "Descent") {
            const auto& mesh = piece->getComponent<engine::MeshRenderer>()->mesh;
            half = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
        } else {
            continue;
        }
        ++index;
        const engine::Transform& t = piece->transform();
        const engine::Vec3 right = t.rotation() * engine::kRight;
        const engine::Vec3 ahead = t.rotation() * engine::kForward;
        const engine::Vec3 centre = t.position() + engine::Vec3(0.0f, half.y + 2.0f, 0.0f);
        constexpr float kTopSpeed = 170.0f / 3.6f;
        std::vector<std::pair<engine::Vec3, std::vector<engine::Vec3>>> points;
        for (float side : {-1.0f, 1.0f}) {
            const engine::Vec3 out = right * side;
            for (float along : {-1.0f, 0.0f, 1.0f}) {
                points.push_back(
                    {centre + out * (half.x + 4.0f) + ahead * (along * half.z),
                     {ahead * kTopSpeed, out * kTopSpeed, glm::normalize(ahead + out) * kTopSpeed}});
            }
        }
        if (name == "Ramp") {
            points.push_back({centre + ahead * (half.z + 4.0f), {ahead * 3.0f}});
        }
        for (const auto& [p, velocities] : points) {
            engine::RaycastHit hit;
            if (physics.raycast(p, -engine::kUp, 1000.0f, hit)) {
                continue; // over another piece of the course: not off it
            }
            bool taken = false;
            for (const Drop& d : drops) {
                taken = taken || glm::distance(d.at, p) < 5.0f;
            }
            if (!taken) {
                drops.push_back({p, velocities, name + " #" + std::to_string(index)});
            }
        }
    }
    return drops;
}

/// Plays a stunt level with the chosen car on a phone the ads leave alone, up to its "GO!".
std::string stuntRun(int level, int car) {
    return "device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\npref set int mode 4\n"
           "pref set int selectedCar " +
           std::to_string(car) + "\npref set int stuntLevels " + std::to_string(level) +
           "\nload Gameplay\nseconds 5.6\n";
}

} // namespace

// Whichever way a course ends up facing, a car that leaves it anywhere, at the stunt cars' top speed
// along the course, straight off it or between the two, meets the hazard below and is put back (or
// the run fails): none falls for ever.
TEST(GameplayScene, EveryPointBesideEveryStuntCourseHasAHazardBelowIt) {
    testing_support::TestWorld w;
    auto* physics = w->addSystem(std::make_unique<engine::PhysicsWorld>());
    for (int k = 0; k < static_cast<int>(stuntLevels().size()); ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        engine::GameObject* level = placeStuntLevel(w, k);
        ASSERT_NE(level, nullptr) << "no prefab for the level";
        const std::vector<Drop> drops = dropsBeside(*level, *physics);
        EXPECT_GE(drops.size(), 6u);
        // Car-sized bodies with the car's own hazard handling, stacked apart at each point and all
        // flying off at once.
        struct Flight {
            engine::GameObject* car;
            const Drop* from;
            engine::Vec3 velocity;
        };
        std::vector<Flight> flights;
        w.build([&] {
            for (const Drop& d : drops) {
                float above = 0.0f;
                for (const engine::Vec3& velocity : d.velocities) {
                    engine::GameObject* car = w.make("Car beside " + d.beside);
                    car->transform().setPosition(d.at + engine::Vec3(0.0f, above, 0.0f));
                    above += 2.0f;
                    auto* body = car->addComponent<engine::Rigidbody>();
                    body->setMass(1200.0f);
                    body->setVelocity(velocity);
                    car->addComponent<engine::BoxCollider>()->setSize({1.8f, 1.3f, 4.2f});
                    car->addComponent<game::PoliceTrigger>();
                    flights.push_back({car, &d, velocity});
                }
            }
        });
        // A car that jumped onto the course again instead is riding on it.
        auto onCourse = [&](const Flight& f) {
            engine::RaycastHit ground;
            return physics->raycast(f.car->transform().position(), -engine::kUp, 5.0f, ground, f.car);
        };
        auto met = [](const Flight& f) { return f.car->getComponent<game::PoliceTrigger>()->respawn < 2; };
        for (int wait = 0; wait < 16; ++wait) {
            w.advance(0.5f);
            if (std::all_of(flights.begin(), flights.end(),
                            [&](const Flight& f) { return met(f) || onCourse(f); })) {
                break;
            }
        }
        for (const Flight& f : flights) {
            const engine::Vec3 now = f.car->transform().position();
            EXPECT_TRUE(met(f) || onCourse(f))
                << "a car leaving " << f.from->beside << " at (" << f.from->at.x << ", " << f.from->at.y
                << ", " << f.from->at.z << ") with (" << f.velocity.x << ", " << f.velocity.z
                << ") m/s is at (" << now.x << ", " << now.y << ", " << now.z << ")";
            w->destroy(f.car);
        }
        w->destroy(level);
        w.step();
    }
}

// The stunt countdown: the opening shows the controls' canvas at 4 s, but the controls and the car
// stay held until "GO!", whatever the player presses; then both are live at once.
TEST(GameplayScene, TheStuntCountdownHoldsTheCarAndItsControlsUntilGo) {
    DrivingGame g;
    ASSERT_TRUE(g.play("device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\npref set int mode 4\n"
                       "pref set int stuntLevels 2\nload Gameplay\nframes 1\ndrive 1 0\npress Up\n"));
    auto* level = g.world().findObjectOfType<game::Gamplay>();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->HondaCar);
    auto* controls = g.world().findObjectOfType<engine::MobileControls>(true);
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->throttleButton);
    engine::GameObject* countObject = g.world().findByPath("GameplayHUD/StuntTimer/Count");
    ASSERT_NE(countObject, nullptr);
    const engine::Text* count = countObject->getComponent<engine::Text>();
    const engine::Vec3 start = level->HondaCar->position();

    std::set<std::string> counted;
    float furthest = 0.0f;
    int pedalShownFrames = 0;
    for (int frame = 0; frame < 8 * 60 && count->text != "GO!"; ++frame) {
        counted.insert(count->text);
        g.host().frame();
        engine::Vec3 moved = level->HondaCar->position() - start;
        moved.y = 0.0f;
        furthest = std::max(furthest, glm::length(moved));
        if (count->text != "GO!" && controls->throttleButton->gameObject().activeInHierarchy()) {
            ++pedalShownFrames;
        }
    }
    ASSERT_EQ(count->text, "GO!");
    EXPECT_TRUE(counted.count("1") == 1 && counted.count("4") == 1) << "the count ran down";
    EXPECT_TRUE(controls->gameObject().activeInHierarchy()) << "the opening showed the controls' canvas";
    EXPECT_EQ(pedalShownFrames, 0) << "frames of the countdown with the gas pedal on screen";
    EXPECT_LT(furthest, 0.3f) << "metres the held car moved under full throttle";

    ASSERT_TRUE(g.play("frames 1\n"));
    EXPECT_TRUE(controls->throttleButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(level->GamePlay_UI->activeInHierarchy());
    EXPECT_FALSE(level->stuntTimer->activeInHierarchy());
    ASSERT_TRUE(g.play("seconds 2\n"));
    EXPECT_GT(level->HondaCar->position().z - start.z, 8.0f) << "the car drives from \"GO!\"";
}

// A player who holds the gas and never steers on the straight early courses meets no bottle on the
// line the car starts on, is not spun into a rail and reaches the finish.
class StraightStuntRun : public testing::TestWithParam<int> {};

TEST_P(StraightStuntRun, FullThrottleReachesTheFinishOfEveryStraightCourse) {
    const int car = GetParam();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("level " + std::to_string(k) + ", car " + std::to_string(car));
        DrivingGame g;
        ASSERT_TRUE(g.play(stuntRun(k, car) + "drive 1 0\n"));
        auto* level = g.world().findObjectOfType<game::Gamplay>();
        ASSERT_NE(level, nullptr);
        float slowFor = 0.0f;
        float longestSlow = 0.0f;
        for (int frame = 0; frame < 30 * 60 && !level->LevelCompleteDialogue->activeInHierarchy(); ++frame) {
            g.host().frame();
            slowFor = glm::length(level->HondaCar->velocity()) < 2.0f ? slowFor + 1.0f / 60.0f : 0.0f;
            longestSlow = std::max(longestSlow, slowFor);
        }
        EXPECT_TRUE(level->LevelCompleteDialogue->activeInHierarchy())
            << "the car stands at " << level->HondaCar->position().x << ", " << level->HondaCar->position().z;
        EXPECT_LT(longestSlow, 1.5f) << "seconds at a standstill";
    }
}

INSTANTIATE_TEST_SUITE_P(GameplayScene, StraightStuntRun, testing::Range(0, 5));

// A player who steers into a rail and stops against it is not stuck there: reversing takes the car off.
TEST(GameplayScene, ACarStoppedAgainstARailReversesOff) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        DrivingGame g;
        ASSERT_TRUE(g.play(stuntRun(k, 0) + "drive 1 1\nseconds 3\n"));
        auto* level = g.world().findObjectOfType<game::Gamplay>();
        ASSERT_NE(level, nullptr);
        const engine::Vec3 stopped = level->HondaCar->position();
        EXPECT_LT(glm::length(level->HondaCar->velocity()), 1.0f) << "the car stands against the rail";
        ASSERT_TRUE(g.play("drive -1 0\nseconds 2\n"));
        EXPECT_GT(glm::distance(level->HondaCar->position(), stopped), 2.0f) << "metres reversed";
    }
}
