// The driving scene's car fitting: the car the level controller spawns gets the player's hands, the
// course's triggers and the chase camera before anything starts, and is held to a course's top speed.
#include "game/world/DrivenCarFitting.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/levelplay/VT_GameController.h"
#include "game/state/Keys.h"
#include "game/world/GameTriggers.h"
#include "game/world/jump.h"
#include "game/world/realSpeedOMeter.h"
#include "game/world/respawn.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using testing_support::TestWorld;

// Lies between the two non-zero limits tested below, 170 and 300, so one limit cuts the car's
// speed and the other has nothing to cut.
constexpr float kOwnTopSpeed = 220.0f;

void registerTestCar() {
    engine::PrefabRegistry::add({"FittingCar", [](engine::World& world) {
                                     GameObject* car = world.createObject("FittingCar");
                                     // Without gravity the car cannot fall away from the start
                                     // point its position is compared with.
                                     car->addComponent<engine::Rigidbody>()->useGravity = false;
                                     car->addComponent<engine::CarController>()->maxspeed = kOwnTopSpeed;
                                     return car;
                                 }});
}

// Borrowed pointers into the world passed to build, so use them only while that TestWorld lives.
// The car stays null when the controller spawned nothing.
struct Fitted {
    GameObject* car = nullptr;
    engine::ChaseCamera* chase = nullptr;
    GameObject* start = nullptr;
};

/// A controller that spawns "FittingCar" (or nothing, with `withCar` false), the fitting after it.
Fitted build(TestWorld& w, float topSpeed, bool withCar = true) {
    registerTestCar();
    // Both preferences are written before the scene is built, so they are in place when the
    // controller chooses a car. Index 0 fits the single entry put into players below.
    engine::Preferences::setInt(game::keys::modes, 1);
    engine::Preferences::setInt(game::keys::carnum, 0);
    Fitted f;
    w.build([&] {
        f.chase = w.make("Camera")->addComponent<engine::ChaseCamera>();
        f.start = w.make("Start");
        f.start->transform().setPosition({12.0f, 3.0f, -40.0f});
        GameObject* holder = w.make("Controller");
        auto* controller = holder->addComponent<game::VT_GameController>();
        if (withCar) {
            controller->players = {"FittingCar"};
        }
        auto* fitting = holder->addComponent<game::DrivenCarFitting>();
        // The references and the limit are set inside the build callback, because the tests look
        // at the fitted car as soon as build returns, without stepping a frame.
        fitting->chaseCamera = f.chase;
        fitting->startPoint = f.start;
        fitting->topSpeed = topSpeed;
    });
    // The spawned copy is looked up by the prefab's name with "(Clone)" added. A failed lookup
    // gives null, which the last test relies on.
    f.car = w->findByPath("FittingCar(Clone)");
    return f;
}

TEST(DrivenCarFitting, TheSpawnedCarIsFittedBeforeTheSceneStarts) {
    TestWorld w;
    const Fitted f = build(w, 0.0f);
    ASSERT_NE(f.car, nullptr);
    EXPECT_TRUE(f.car->activeInHierarchy());
    EXPECT_TRUE(f.car->compareTag("Player"));
    EXPECT_NE(f.car->getComponent<engine::CarInput>(), nullptr);
    EXPECT_NE(f.car->getComponent<game::GameTriggers>(), nullptr);
    EXPECT_NE(f.car->getComponent<game::jump>(), nullptr);
    EXPECT_NE(f.car->getComponent<game::respawn>(), nullptr);
    EXPECT_NE(f.car->getComponent<game::realSpeedOMeter>(), nullptr);
    EXPECT_NE(f.car->findChild("All Audio Sources/Engine"), nullptr);
    EXPECT_EQ(f.chase->target.get(), f.car);
    // The position is compared exactly: the car is placed on the start point, not merely near it.
    EXPECT_EQ(f.car->transform().position(), f.start->transform().position());
}

TEST(DrivenCarFitting, ACourseHoldsTheCarToItsTopSpeed) {
    struct Case {
        float topSpeed;
        float driven;
    };
    // A limit of 0 means no limit, so the car keeps its 220. A limit of 170 lowers it to 170, and
    // 300 does not raise it above its own 220.
    for (const Case& c : {Case{0.0f, kOwnTopSpeed}, Case{170.0f, 170.0f}, Case{300.0f, kOwnTopSpeed}}) {
        SCOPED_TRACE(c.topSpeed);
        TestWorld w;
        const Fitted f = build(w, c.topSpeed);
        ASSERT_NE(f.car, nullptr);
        EXPECT_FLOAT_EQ(f.car->getComponent<engine::CarController>()->maxspeed, c.driven);
    }
}

TEST(DrivenCarFitting, WithoutASpawnedCarItSaysSoAndFitsNothing) {
    TestWorld w;
    const Fitted f = build(w, 0.0f, false);
    EXPECT_EQ(f.car, nullptr);
    // With no car to follow, the camera's target must stay empty.
    EXPECT_EQ(f.chase->target.get(), nullptr);
    bool said = false;
    for (const std::string& line : engine::logLines()) {
        // Matches only a part of the log line, so the rest of the wording can change without
        // breaking the test.
        said = said || line.find("spawned no car") != std::string::npos;
    }
    EXPECT_TRUE(said);
}

} // namespace
