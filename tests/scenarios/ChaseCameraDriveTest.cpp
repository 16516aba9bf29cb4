// The chase camera in the city's driving scene as the player gets it, traffic on: no scene event of
// the opening (the car put on its start, the controls appearing, the countdown's "GO!") makes the
// camera jump, and nothing the car passes on a drive through the streets hides it.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "support/CourseDriver.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

namespace {

/// The game with the driver's `drive` command, launched at its first scene.
class DrivingGame : public testing_support::GameSession {
public:
    DrivingGame() : GameSession(Setup{.drive = true}) {}
};

/// Degrees between two directions.
float degreesBetween(engine::Vec3 a, engine::Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

/// The chase camera's pose and view, and the car's pose, at one frame.
struct Shot {
    engine::Vec3 camera{0.0f};
    engine::Vec3 look{0.0f, 0.0f, 1.0f};
    float view = 0.0f;
    engine::Vec3 car{0.0f};
    engine::Vec3 carForward{0.0f, 0.0f, 1.0f};
};

Shot shoot(const engine::ChaseCamera& rig, const engine::Camera& lens, const engine::CarController& car) {
    const engine::Transform& c = car.gameObject().transform();
    return {rig.transform().position(), rig.transform().forward(), lens.drawnFieldOfView(), c.position(),
            c.forward()};
}

/// Counts traffic cars on the road now.
int trafficCars(engine::World& world) {
    int n = 0;
    for (engine::CarController* car : world.findObjectsOfType<engine::CarController>()) {
        n += car->gameObject().compareTag("Traffic") ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(ChaseCameraDrive, NothingInTheOpeningMakesTheCameraJump) {
    // The free ride, the pursuit and the bomb run put the car on the city's start; the stunt mode
    // puts it on a course's start high above, holds it through a countdown and lets it go at "GO!".
    for (const int mode : {1, 2, 3, 4}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        DrivingGame g;
        ASSERT_TRUE(g.play("pref set int mode " + std::to_string(mode) +
                           "\npref set int stuntLevels 2\nload Gameplay\nframes 1\ndrive 1 0\npress Up\n"));
        auto* rig = g.world().findObjectOfType<engine::ChaseCamera>();
        ASSERT_NE(rig, nullptr);
        const engine::Camera* lens = rig->gameObject().getComponent<engine::Camera>();
        ASSERT_NE(lens, nullptr);
        const auto* controls = g.world().findObjectOfType<engine::MobileControls>(true);
        ASSERT_NE(controls, nullptr);
        ASSERT_NE(engine::CarController::current(), nullptr);
        Shot last = shoot(*rig, *lens, *engine::CarController::current());
        bool controlsSeenHidden = false;
        bool controlsSeenShown = false;
        float worstStep = 0.0f; // metres the camera moved beyond what the car did, in one frame
        float worstTurn = 0.0f; // degrees it turned beyond the car's turn
        float worstView = 0.0f; // degrees the view changed
        for (int frame = 0; frame < 60 * 8; ++frame) {
            g.host().frame();
            const engine::CarController* car = engine::CarController::current();
            ASSERT_NE(car, nullptr);
            const bool shown = controls->gameObject().activeInHierarchy();
            controlsSeenHidden = controlsSeenHidden || !shown;
            controlsSeenShown = controlsSeenShown || shown;
            const Shot now = shoot(*rig, *lens, *car);
            worstStep =
                std::max(worstStep, glm::length(now.camera - last.camera) - glm::length(now.car - last.car));
            worstTurn = std::max(worstTurn, degreesBetween(now.look, last.look) -
                                                degreesBetween(now.carForward, last.carForward));
            worstView = std::max(worstView, std::abs(now.view - last.view));
            last = now;
        }
        EXPECT_TRUE(controlsSeenHidden && controlsSeenShown) << "the controls appeared during the run";
        EXPECT_LT(worstStep, 0.05f);
        EXPECT_LT(worstTurn, 1.5f);
        EXPECT_LT(worstView, 0.5f);
    }
}

TEST(ChaseCameraDrive, TheLineToTheCarStaysClearOnACityDriveWithTraffic) {
    DrivingGame g;
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nseconds 4.5\n"));
    auto* rig = g.world().findObjectOfType<engine::ChaseCamera>();
    ASSERT_NE(rig, nullptr);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(g.world());
    ASSERT_NE(physics, nullptr);
    using engine::Vec3;
    // Up the avenue from the start, right round the corner block and east along the ring's north
    // road, buildings and lamp posts beside the road all the way.
    testing_support::RouteDriver driver({{Vec3(3, 0, -190), 90.0f},
                                         {Vec3(3, 0, 100), 90.0f},
                                         {Vec3(3, 0, 110), 35.0f},
                                         {Vec3(16, 0, 117), 35.0f},
                                         {Vec3(228, 0, 117), 90.0f}});
    // A speed camera's photo stops the game until the player goes on.
    engine::GameObject* captured = g.world().findByPath("GameplayPanels/SpeedCaptured");
    engine::GameObject* tooSlow = g.world().findByPath("GameplayPanels/TooSlow");
    ASSERT_TRUE(captured && tooSlow);
    int blocked = 0;
    int checked = 0;
    int mostTraffic = 0;
    float furthest = 0.0f;
    const Vec3 start = engine::CarController::current()->gameObject().transform().position();
    for (int frame = 0; frame < 60 * 30; ++frame) {
        const engine::CarController* car = engine::CarController::current();
        ASSERT_NE(car, nullptr);
        if (captured->activeInHierarchy()) {
            ASSERT_TRUE(g.play("click GameplayPanels/SpeedCaptured/Card/Continue\n"));
        } else if (tooSlow->activeInHierarchy()) {
            ASSERT_TRUE(g.play("click GameplayPanels/TooSlow/Card/Ok\n"));
        }
        ASSERT_TRUE(g.play(driver.controls(*car)));
        g.host().frame();
        if (!rig->isActiveAndEnabled()) {
            continue; // the photo's camera is on
        }
        ++checked;
        const Vec3 eye = rig->transform().position();
        const Vec3 at = car->gameObject().transform().position();
        const Vec3 focus = at + engine::kUp * rig->lookHeight;
        engine::RaycastHit hit;
        if (physics->raycast(eye, focus - eye, glm::length(focus - eye), hit, &car->gameObject(), false,
                             false)) {
            ADD_FAILURE() << "frame " << frame << ": '" << hit.gameObject()->path()
                          << "' between the camera and the car";
            if (++blocked > 5) {
                break;
            }
        }
        mostTraffic = std::max(mostTraffic, trafficCars(g.world()));
        furthest = std::max(furthest, glm::length(at - start));
    }
    EXPECT_GT(checked, 60 * 20) << "frames seen through the chase camera";
    EXPECT_GT(mostTraffic, 0) << "traffic on the roads";
    EXPECT_GT(furthest, 300.0f) << "metres the drive covered";
}
