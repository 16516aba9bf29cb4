// The computer driver: waypoints, moving targets, the car ahead, and getting out of trouble.
#include "VehicleTestSupport.h"

#include "engine/vehicle/AiDriver.h"

using namespace engine;
using vehicle_test::VehicleFixture;

namespace {

class AiDriverTest : public VehicleFixture {
protected:
    AiDriver* driver(CarController* c) { return c->gameObject().addComponent<AiDriver>(); }

    static float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

/// Moves its object along +X at `speed` m/s every physics step (a target that runs away).
class Mover : public Component {
public:
    float speed = 5.0f;
    void fixedUpdate() override { transform().translate({speed / 60.0f, 0.0f, 0.0f}, Space::World); }
};

TEST_F(AiDriverTest, ItReachesAMovingTargetAndKeepsUpWithIt) {
    GameObject* target = tw.make("Thief");
    target->transform().setPosition({60.0f, 0.0f, 80.0f});
    target->addComponent<Mover>()->speed = 8.0f; // about 29 km/h, away across the car's path
    CarController* c = car({0.0f, 0.0f, 0.0f});
    AiDriver* ai = driver(c);
    ai->cruiseSpeed = 70.0f;
    ai->stopAtTarget = true; // trail it rather than run it down
    ai->setTargetObject(target);
    const float t = runUntil([&] { return ai->reachedTarget; }, 40.0f);
    EXPECT_LT(t, 30.0f);
    EXPECT_LE(flatDistance(c->transform().position(), target->transform().position()),
              ai->arriveDistance + 1.0f);
    // It stays with it while the target keeps going.
    float worst = 0.0f;
    for (int i = 0; i < 60 * 10; ++i) {
        tw.step(1);
        worst = std::max(worst, flatDistance(c->transform().position(), target->transform().position()));
    }
    EXPECT_LT(worst, 15.0f);
    EXPECT_EQ(ai->recoveries, 0);
}

TEST_F(AiDriverTest, ItStopsAtAPointWhenAskedTo) {
    CarController* c = car();
    AiDriver* ai = driver(c);
    ai->stopAtTarget = true;
    ai->setTargetPoint({-30.0f, 0.0f, 60.0f});
    runUntil([&] { return ai->reachedTarget && c->speed() < 1.0f; }, 30.0f);
    tw.step(120);
    EXPECT_TRUE(ai->reachedTarget);
    EXPECT_LT(c->speed(), 1.0f);
    EXPECT_LT(flatDistance(c->transform().position(), {-30.0f, 0.0f, 60.0f}), ai->arriveDistance + 2.0f);
}

TEST_F(AiDriverTest, AFlippedCarIsPutBackOnItsWheelsAndDrivesOn) {
    CarController* c = car({0.0f, 1.5f, 0.0f});
    c->transform().setEulerAngles({0.0f, 30.0f, 180.0f}); // on its roof
    AiDriver* ai = driver(c);
    ai->setTargetPoint({0.0f, 0.0f, 80.0f});
    tw.step(60); // it lands on its roof and lies there
    ASSERT_LT(c->transform().up().y, -0.5f);
    EXPECT_EQ(ai->recoveries, 0);
    tw.step(static_cast<int>(ai->flipTime * 60.0f) + 60);
    EXPECT_EQ(ai->recoveries, 1);
    EXPECT_GT(c->transform().up().y, 0.95f);
    const float t = runUntil([&] { return ai->reachedTarget; }, 30.0f);
    EXPECT_LT(t, 30.0f);
}

TEST_F(AiDriverTest, AStuckCarBacksOffAndFindsItsWayRound) {
    // A wall straight across the way, wider than the car can steer round from where it stands.
    GameObject* wall = tw.make("Wall");
    wall->transform().setPosition({0.0f, 1.0f, 6.0f});
    wall->addComponent<BoxCollider>()->setSize({8.0f, 2.0f, 1.0f});
    CarController* c = car();
    AiDriver* ai = driver(c);
    ai->sensorEnabled = false; // drive into it, as a driver who did not see it would
    ai->setTargetPoint({0.0f, 0.0f, 40.0f});
    const float t = runUntil([&] { return ai->reachedTarget; }, 60.0f);
    EXPECT_LT(t, 60.0f);
    EXPECT_GE(ai->recoveries, 1);
}

TEST_F(AiDriverTest, ItSlowsForTheCarAheadAndStopsBehindIt) {
    CarController* parked = car({0.0f, 0.0f, 80.0f});
    parked->gameObject().setName("Parked");
    auto* log = parked->gameObject().addComponent<vehicle_test::EventLog>();
    CarController* c = car();
    AiDriver* ai = driver(c);
    ai->cruiseSpeed = 60.0f;
    ai->setTargetPoint({0.0f, 0.0f, 300.0f});
    tw.step(60 * 15);
    EXPECT_LT(c->speed(), 1.0f);
    const float gap = parked->transform().position().z - c->transform().position().z;
    EXPECT_GT(gap, 4.6f + 0.5f); // a car length and some room
    EXPECT_LT(gap, 4.6f + ai->stopDistance + 4.0f);
    EXPECT_TRUE(log->events.empty()); // never touched it
    // The road clears: it drives on.
    world().destroy(&parked->gameObject());
    tw.step(60 * 3);
    EXPECT_GT(c->speed(), 20.0f);
}

TEST_F(AiDriverTest, ItFollowsALoopOfWaypoints) {
    std::vector<Vec3> square = {{0, 0, 0}, {0, 0, 60}, {60, 0, 60}, {60, 0, 0}};
    CarController* c = car({0.0f, 0.0f, 5.0f});
    AiDriver* ai = driver(c);
    ai->cruiseSpeed = 50.0f;
    ai->setWaypoints(square, true);
    float farthestFromPath = 0.0f;
    int laps = 0;
    int last = ai->currentWaypoint;
    for (int i = 0; i < 60 * 40; ++i) {
        tw.step(1);
        const Vec3 p = c->transform().position();
        // Distance to the square's outline.
        const float dx = std::min(std::abs(p.x), std::abs(p.x - 60.0f));
        const float dz = std::min(std::abs(p.z), std::abs(p.z - 60.0f));
        const bool insideX = p.x > 0.0f && p.x < 60.0f;
        const bool insideZ = p.z > 0.0f && p.z < 60.0f;
        float d = std::min(insideZ ? dx : 1e9f, insideX ? dz : 1e9f);
        if (!insideX && !insideZ) {
            d = std::hypot(dx, dz);
        }
        farthestFromPath = std::max(farthestFromPath, d);
        if (ai->currentWaypoint == 1 && last == 0) {
            ++laps;
        }
        last = ai->currentWaypoint;
    }
    EXPECT_GE(laps, 2);
    EXPECT_LT(farthestFromPath, 6.0f); // corners are cut a little, the sides are held
    EXPECT_EQ(ai->recoveries, 0);
}

} // namespace
