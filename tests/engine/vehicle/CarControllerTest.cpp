// The car controller: acceleration, top speed, coasting, brakes, reverse, steering, handbrake drift,
// ramps, boost, enable and disable, and what the physics events say about a car.
#include "VehicleTestSupport.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarInput.h"

using namespace engine;
using vehicle_test::EventLog;
using vehicle_test::VehicleFixture;

namespace {

// Drives cars through the physics world and checks the motion that results. Most tests let the car
// settle for half a second, set its input fields, step the world at 60 steps a second and then
// compare speed, position or heading with a tolerance band. Inputs stay as set until a test
// changes them, so a throttle set once is held for the rest of the run. Speeds are in km/h and
// positions in metres. Event recorders on cars and obstacles show what the physics reported, and
// the last test compares state hashes of whole repeated runs.
class CarControllerTest : public VehicleFixture {};

TEST_F(CarControllerTest, AStandingCarRestsOnItsWheelsAtItsRideHeight) {
    CarController* c = car({5.0f, 0.0f, 5.0f});
    tw.step(120);
    const Vec3 p = c->transform().position();
    // The ride height comes from a default setup, so the suspension must settle at the height the
    // car was designed for after two seconds.
    EXPECT_NEAR(p.y, CarSetup{}.rideHeight(), 0.03f);
    EXPECT_NEAR(p.x, 5.0f, 0.02f);
    EXPECT_NEAR(p.z, 5.0f, 0.05f);
    EXPECT_LT(c->speed(), 0.2f);
    EXPECT_TRUE(c->isGrounded());
    // The wheels are placed where they touch the road.
    GameObject* fl = c->gameObject().findChild("Wheel FL");
    ASSERT_NE(fl, nullptr);
    // A wheel's origin is its centre, so resting on a road at y = 0 puts it one radius up.
    EXPECT_NEAR(fl->transform().position().y, c->wheelRadius, 0.03f);
    EXPECT_NE(c->gameObject().findChild("All Audio Sources"), nullptr);
    EXPECT_NE(c->gameObject().findChild("Body"), nullptr);
}

TEST_F(CarControllerTest, FullThrottleReachesAHundredInFourToTenSecondsWithEveryPreset) {
    for (int preset = VehicleSettings::kSimulation; preset <= VehicleSettings::kFun; ++preset) {
        SCOPED_TRACE(testing::Message() << "preset " << preset);
        // The preset is a global setting, so it is set before the car is built and is in force for
        // the car's whole life.
        VehicleSettings::setHandlingPreset(preset);
        CarController* c = car({float(preset) * 20.0f, 0.0f, 0.0f});
        tw.step(30);
        c->throttleInput = 1.0f;
        // The 15 second cap lies well above the accepted 10, so a car that is only somewhat slow
        // still gets a measured time.
        const float seconds = runUntil([&] { return c->speed() >= 100.0f; }, 15.0f);
        EXPECT_GE(seconds, 4.0f);
        EXPECT_LE(seconds, 10.0f);
        // Straight on: it did not wander off its line.
        EXPECT_NEAR(c->transform().position().x, float(preset) * 20.0f, 1.0f);
        world().destroy(&c->gameObject());
        tw.step(1);
    }
}

TEST_F(CarControllerTest, TheTopSpeedHoldsAndCanBeLowered) {
    CarController* c = car();
    c->maxspeed = 120.0f;
    tw.step(30);
    c->throttleInput = 1.0f;
    float fastest = 0.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        tw.step(1);
        // The peak is kept rather than the final speed, so a brief overshoot that settles back
        // under the limit still fails.
        fastest = std::max(fastest, c->speed());
    }
    EXPECT_LE(fastest, 120.5f);
    EXPECT_GE(c->speed(), 115.0f);
    // Boosting pushes no faster.
    for (int i = 0; i < 120; ++i) {
        // Boost is asked for again before every step, with the length of one step as its time.
        c->boost(1.0f / 60.0f);
        tw.step(1);
        fastest = std::max(fastest, c->speed());
    }
    EXPECT_LE(fastest, 120.5f);
    // Lowered while driving, it holds at once.
    c->maxspeed = 60.0f;
    // Two steps are a thirtieth of a second, far too short for drag or brakes to take the car from
    // about 120 to 60, so the limit has to act on the speed itself.
    tw.step(2);
    EXPECT_LE(c->speed(), 60.5f);
    tw.step(120);
    EXPECT_LE(c->speed(), 60.5f);
    // The throttle is still held, so the car should sit just under the new limit and not sag far
    // below it.
    EXPECT_GE(c->speed(), 55.0f);
}

TEST_F(CarControllerTest, WithTheEngineOffTheCarCoastsInsteadOfDriving) {
    CarController* coasting = car({-10.0f, 0.0f, 0.0f});
    CarController* braking = car({10.0f, 0.0f, 0.0f});
    tw.step(30);
    for (CarController* c : {coasting, braking}) {
        c->throttleInput = 1.0f;
    }
    runUntil([&] { return coasting->speed() >= 80.0f && braking->speed() >= 80.0f; }, 20.0f);
    // Leaving the throttle down shows that the engine switch alone takes away the drive.
    coasting->engineRunning = false; // throttle still held
    braking->throttleInput = 0.0f;
    braking->brakeInput = 1.0f;
    const float start = coasting->speed();
    const float brakeStartZ = braking->transform().position().z;
    // Forward speed is signed, so the wait ends as the car comes to rest, before the held brake
    // pedal sends it backwards.
    const float stopTime = runUntil([&] { return braking->forwardSpeed() < 0.5f; }, 10.0f);
    // The brakes stop the car from 80 km/h within a few seconds and some 25 to 45 metres.
    EXPECT_LT(stopTime, 4.0f);
    // 80 km/h is 22.2 m/s, so stopping in 20 to 45 m means an average deceleration between about
    // 12 and 5.5 m/s².
    EXPECT_GT(braking->transform().position().z - brakeStartZ, 20.0f);
    EXPECT_LT(braking->transform().position().z - brakeStartZ, 45.0f);
    // Tops the time since the engine was cut up to three seconds: if the braking car took 2.5 s,
    // 150 steps have passed and 30 remain. The coasting bounds below are meant for that moment.
    tw.step(60 * 3 - static_cast<int>(stopTime * 60.0f));
    // The other rolls on, slowing only by air and road drag.
    EXPECT_LT(coasting->speed(), start * 0.97f);
    EXPECT_GT(coasting->speed(), start * 0.75f);
    // Held after stopping, the brake pedal reverses, and no faster than the reverse limit.
    tw.step(60 * 6);
    EXPECT_LT(braking->forwardSpeed(), -20.0f);
    EXPECT_GT(braking->forwardSpeed(), -26.0f);
}

TEST_F(CarControllerTest, WithoutControlTheInputsAreIgnored) {
    CarController* c = car();
    c->canControl = false;
    c->throttleInput = 1.0f;
    tw.step(120);
    EXPECT_LT(c->speed(), 0.5f);
    // The throttle is not set again, so moving off now shows that the input was ignored while
    // control was off, not cleared.
    c->canControl = true;
    tw.step(120);
    EXPECT_GT(c->speed(), 20.0f);
}

TEST_F(CarControllerTest, SteeringTurnsTheCarTheWayAsked) {
    struct Case {
        float steer;
        float sign; // of the heading change
    };
    for (const Case& k : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "steer " << k.steer);
        CarController* c = car();
        tw.step(30);
        accelerateTo(*c, 40.0f);
        // A little throttle keeps the car rolling through the turn, so the heading has time to
        // change.
        c->throttleInput = 0.3f;
        c->steerInput = k.steer;
        tw.step(60);
        const float turned = heading(*c);
        if (k.sign == 0.0f) {
            EXPECT_NEAR(turned, 0.0f, 1.0f);
        } else {
            // Multiplying by the sign lets one bound serve both directions: a turn of -45 degrees
            // to the left becomes 45.
            EXPECT_GT(turned * k.sign, 30.0f);
            // A steered wheel is drawn turned that way.
            EXPECT_GT(c->steerAngle() * k.sign, 10.0f);
        }
        world().destroy(&c->gameObject());
        tw.step(1);
    }
}

TEST_F(CarControllerTest, TheHandbrakeAtSpeedThrowsTheCarIntoADrift) {
    float slip[2] = {0.0f, 0.0f};
    // Both passes use the same speed and steering and differ only in the handbrake, so the first
    // is the baseline for the second.
    for (int withHandbrake = 0; withHandbrake < 2; ++withHandbrake) {
        // The first car is left in the world, so the second starts 100 m to the side of it.
        CarController* c = car({withHandbrake * 100.0f, 0.0f, 0.0f});
        tw.step(30);
        accelerateTo(*c, 70.0f);
        c->steerInput = 0.6f;
        c->handbrakeInput = withHandbrake ? 1.0f : 0.0f;
        for (int i = 0; i < 90; ++i) {
            tw.step(1);
            // A drift builds up and fades, so the largest slip within the 90 steps counts, not the
            // last.
            slip[withHandbrake] = std::max(slip[withHandbrake], slipAngle(*c));
        }
        EXPECT_GT(c->transform().up().y, 0.8f); // still on its wheels
    }
    EXPECT_LT(slip[0], 10.0f);
    EXPECT_GT(slip[1], 20.0f);
}

TEST_F(CarControllerTest, ACarDrivesOverARampWithoutSinkingIntoIt) {
    // A wedge 10 m wide rising 2.5 m over 14 m, then a drop.
    GameObject* ramp = tw.make("Ramp");
    ramp->transform().setPosition({0.0f, 0.0f, 30.0f});
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-5, 0, 0}, {5, 0, 0}, {-5, 2.5f, 14}, {5, 2.5f, 14}, {-5, 0, 14}, {5, 0, 14}};
    // The first two triangles form the slope and the last two the upright back face. They are
    // wound so that their normals point up and towards +Z, out of the wedge; the sides and the
    // bottom are left open.
    mesh->indices = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    ramp->addComponent<MeshCollider>()->setMesh(mesh);
    CarController* c = car({0.0f, 0.0f, -100.0f});
    tw.step(30);
    accelerateTo(*c, 80.0f);
    // The ramp starts at z = 30. The car has to be short of it here, or the loop below would miss
    // part of the climb.
    ASSERT_LT(c->transform().position().z, 25.0f);
    c->throttleInput = 0.5f;
    float lowest = 1e9f;
    float highest = 0.0f;
    const float ride = CarSetup{}.rideHeight();
    for (int i = 0; i < 60 * 6; ++i) {
        tw.step(1);
        const Vec3 p = c->transform().position();
        float surface = 0.0f;
        if (p.z > 30.0f && p.z < 44.0f && std::abs(p.x) < 5.0f) {
            // Height of the slope under the car's origin: halfway along, at z = 37, it is 2.5 * 7
            // / 14 = 1.25 m. Past z = 44 the road at 0 counts again, so the drop is measured from
            // there.
            surface = 2.5f * (p.z - 30.0f) / 14.0f;
        }
        lowest = std::min(lowest, p.y - surface);
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(c->transform().position().z, 80.0f); // over it and on
    EXPECT_GT(highest, 2.5f + ride * 0.5f);        // it climbed
    EXPECT_GT(lowest, ride * 0.4f);                // never sank into the ramp or the road
    EXPECT_GT(c->transform().up().y, 0.7f);
}

TEST_F(CarControllerTest, BoostPushesHarderSpendsNitrousAndTellsTheSound) {
    CarController* plain = car({-10.0f, 0.0f, 0.0f});
    CarController* boosted = car({10.0f, 0.0f, 0.0f});
    std::vector<bool> sound;
    boosted->onBoostSound = [&](bool on) { sound.push_back(on); };
    tw.step(30);
    plain->throttleInput = boosted->throttleInput = 1.0f;
    for (int i = 0; i < 120; ++i) {
        boosted->boost(1.0f / 60.0f);
        tw.step(1);
    }
    EXPECT_GT(boosted->speed(), plain->speed() + 10.0f);
    // 120 calls of 1/60 s make two seconds of boost, so a full tank of 1 should have lost twice
    // the drain per second.
    EXPECT_NEAR(boosted->nitrousAmount, 1.0f - 2.0f * boosted->nitrousDrainPerSecond, 0.02f);
    EXPECT_TRUE(boosted->isBoosting());
    // One entry after 120 calls: the callback hears about changes of state, not about each call.
    EXPECT_EQ(sound, (std::vector<bool>{true}));
    // There is no call to stop boosting. It ends by itself once steps pass without a new request.
    tw.step(2);
    EXPECT_FALSE(boosted->isBoosting());
    EXPECT_EQ(sound, (std::vector<bool>{true, false}));
    // Empty, the boost does nothing at all.
    boosted->nitrousAmount = 0.0f;
    // With the refill off as well, nothing can top up the empty tank.
    boosted->nitrousRefillPerSecond = 0.0f;
    boosted->boost(1.0f / 60.0f);
    EXPECT_FALSE(boosted->isBoosting());
    EXPECT_EQ(sound.size(), 2u);
}

TEST_F(CarControllerTest, ADisabledControllerLeavesTheCarOnItsWheelsCoasting) {
    CarController* c = car();
    tw.step(30);
    accelerateTo(*c, 50.0f);
    // Full throttle and full steering are set just before disabling, so the car would speed up and
    // turn if the inputs still reached the wheels.
    c->throttleInput = 1.0f;
    c->steerInput = 1.0f;
    c->setEnabled(false);
    const float h = heading(*c);
    tw.step(120);
    EXPECT_NEAR(c->transform().position().y, CarSetup{}.rideHeight(), 0.1f);
    EXPECT_LT(c->speed(), 50.0f);
    EXPECT_GT(c->speed(), 35.0f);
    EXPECT_NEAR(heading(*c), h, 3.0f); // wheels centred
    c->setEnabled(true);
    tw.step(60);
    // The steering input was not set again, so this turn comes from the value held since before
    // the car was disabled.
    EXPECT_GT(std::abs(heading(*c) - h), 10.0f);
}

TEST_F(CarControllerTest, AHiddenCarComesBackDrivable) {
    CarController* c = car();
    tw.step(30);
    c->gameObject().setActive(false);
    tw.step(30);
    c->gameObject().setActive(true);
    tw.step(30);
    // The tight tolerance shows that the car neither fell while hidden nor was thrown up when it
    // returned.
    EXPECT_NEAR(c->transform().position().y, CarSetup{}.rideHeight(), 0.05f);
    c->throttleInput = 1.0f;
    tw.step(120);
    EXPECT_GT(c->speed(), 20.0f);
}

TEST_F(CarControllerTest, TheCurrentCarIsThePlayersAndClearsWhenItGoes) {
    CarSetup make;
    make.playerInput = true;
    // A second car without player input stays in the world, so the last check also shows that the
    // current car does not fall back to traffic.
    CarController* traffic = car({20.0f, 0.0f, 0.0f});
    CarController* player = car({0.0f, 0.0f, 0.0f}, 0.0f, make);
    EXPECT_EQ(CarController::current(), player);
    EXPECT_NE(player->gameObject().getComponent<CarInput>(), nullptr);
    EXPECT_EQ(traffic->gameObject().getComponent<CarInput>(), nullptr);
    world().destroy(&player->gameObject());
    tw.step(1);
    EXPECT_EQ(CarController::current(), nullptr);
}

TEST_F(CarControllerTest, DrivingThroughAVolumeEntersOnceStaysAndLeavesOnce) {
    GameObject* finish = tw.make("Finish");
    finish->setTag("Finish");
    finish->transform().setPosition({0.0f, 1.0f, 40.0f});
    auto* box = finish->addComponent<BoxCollider>();
    // The volume covers z from 38 to 42, so the car passes right through it within the eight
    // seconds of throttle.
    box->setSize({10.0f, 2.0f, 4.0f});
    box->isTrigger = true;
    auto* finishLog = finish->addComponent<EventLog>();
    CarController* c = car();
    c->gameObject().setName("Player Car");
    auto* carLog = c->gameObject().addComponent<EventLog>();
    tw.step(30);
    c->throttleInput = 1.0f;
    tw.step(60 * 8);
    ASSERT_GT(c->transform().position().z, 60.0f);
    EXPECT_EQ(carLog->count("enter:Finish"), 1);
    EXPECT_EQ(carLog->count("exit:Finish"), 1);
    EXPECT_GT(carLog->count("stay:Finish"), 3);
    EXPECT_EQ(finishLog->count("enter:Player Car"), 1);
    EXPECT_EQ(finishLog->count("exit:Player Car"), 1);
    EXPECT_EQ(carLog->count("hit:Road"), 0); // driving on its wheels touches nothing

    // A car destroyed while parked in the volume leaves it.
    CarController* parked = car({0.0f, 0.0f, 38.0f});
    parked->gameObject().setName("Parked");
    tw.step(30);
    EXPECT_EQ(finishLog->count("enter:Parked"), 1);
    world().destroy(&parked->gameObject());
    tw.step(1);
    EXPECT_EQ(finishLog->count("exit:Parked"), 1);
}

TEST_F(CarControllerTest, RammingAWallReportsItsTag) {
    GameObject* wall = tw.make("Wall");
    wall->setTag("GameOver");
    wall->transform().setPosition({0.0f, 1.0f, 30.0f});
    wall->addComponent<BoxCollider>()->setSize({10.0f, 2.0f, 1.0f});
    CarController* c = car();
    auto* log = c->gameObject().addComponent<EventLog>();
    tw.step(30);
    c->throttleInput = 1.0f;
    runUntil([&] { return !log->events.empty(); }, 10.0f);
    c->engineRunning = false; // it stays against the wall: one contact, one report
    tw.step(60 * 3);
    EXPECT_EQ(log->count("hit:Wall"), 1);
    // Events carry the name of the other object and the tag is kept separately, so the name and
    // the tag differ on purpose.
    EXPECT_EQ(log->lastHitTag, "GameOver");
    EXPECT_LT(c->transform().position().z, 30.0f); // it did not pass through
}

/// A car driving a loop on a road with a few crates, run for `steps`; returns the state hash.
uint64_t runDrive(float throttle, int steps) {
    // Each run builds its own world from nothing, so no state can carry over from one run to the
    // next.
    testing_support::TestWorld tw;
    auto* physics = tw->addSystem(std::make_unique<PhysicsWorld>());
    GameObject* road = tw.make("Road");
    road->transform().setPosition({0.0f, -0.5f, 0.0f});
    // One metre thick and centred at y = -0.5, which puts the road surface at y = 0.
    road->addComponent<BoxCollider>()->setSize({400.0f, 1.0f, 400.0f});
    GameObject* root = buildCar(tw.world(), CarSetup{});
    root->transform().setPosition({0.0f, CarSetup{}.rideHeight(), 0.0f});
    for (int i = 0; i < 5; ++i) {
        tw.build([&] {
            GameObject* crate = tw.make("Crate");
            // The crates stand 3 m apart across the road, from x = -6 to 6, each a metre further
            // on than the last.
            crate->transform().setPosition({3.0f * float(i) - 6.0f, 0.5f, 25.0f + float(i)});
            crate->addComponent<BoxCollider>();
            crate->addComponent<Rigidbody>()->setMass(20.0f);
        });
    }
    auto* c = root->getComponent<CarController>();
    c->throttleInput = throttle;
    c->steerInput = 0.2f;
    tw.step(steps);
    return physics->stateHash();
}

TEST(CarDeterminismTest, TheSameDriveEndsInTheSameState) {
    const uint64_t first = runDrive(0.8f, 600);
    EXPECT_EQ(runDrive(0.8f, 600), first);
    // A hash that ignored the car would pass the check above; a throttle change of only 0.01 has
    // to alter it.
    EXPECT_NE(runDrive(0.79f, 600), first);
}

} // namespace
