// Rigid bodies: force modes against mass, drag, kinematic freeze and release, axis constraints,
// teleports and values set before the body joins the world.
#include "PhysicsTestSupport.h"

#include <cmath>

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Builds bodies in a headless world, advances it in fixed steps and compares velocity, spin and
// position with values worked out from the formulas. Bodies come mostly from floating or from the
// fixture's box, and many tests take one step first so that the new body is in the physics world
// before it is pushed. Expected values that depend on time use kDt, so it has to equal the length
// of one tw.step. The last test instead runs a whole pile in separate worlds and compares state
// hashes.
constexpr float kDt = 1.0f / 60.0f;

class RigidbodyTest : public PhysicsFixture {
protected:
    /// A weightless box floating in space (no gravity, no drag).
    Rigidbody* floating(float mass, const Vec3& position = Vec3(0.0f)) {
        // The default size makes this a unit cube, which the m/6 inertia in the torque test relies
        // on. Gravity and spin damping go off before the first step, so that only what a test
        // applies changes the motion.
        GameObject* o = box("Floating", position, mass);
        auto* rb = o->getComponent<Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0.0f;
        return rb;
    }
};

TEST_F(RigidbodyTest, ForceModesScaleWithMassOnlyWhereTheyShould) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedVelocity; // after one step of a push of 12 along +X
    };
    // Two masses per mode show whether mass divides the push. For mass 2, Force gives 12 / 2 / 60
    // = 0.1 m/s, Acceleration 12 / 60 = 0.2, Impulse 6 and VelocityChange 12.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 12.0f / 2.0f * kDt}, {ForceMode::Force, 4.0f, 12.0f / 4.0f * kDt},
        {ForceMode::Acceleration, 2.0f, 12.0f * kDt}, {ForceMode::Acceleration, 4.0f, 12.0f * kDt},
        {ForceMode::Impulse, 2.0f, 12.0f / 2.0f},     {ForceMode::Impulse, 4.0f, 12.0f / 4.0f},
        {ForceMode::VelocityChange, 2.0f, 12.0f},     {ForceMode::VelocityChange, 4.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
        Rigidbody* rb = floating(c.mass);
        tw.step(1); // the body joins the world
        rb->addForce({12.0f, 0.0f, 0.0f}, c.mode);
        tw.step(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
        // A force lasts one step only.
        tw.step(3);
        // Were the push kept, Force on mass 2 would have grown from 0.1 to 0.4 m/s by now.
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
        // Each case spawns its box at the origin, so the old one must go first or the two would
        // overlap and push each other.
        world().destroy(&rb->gameObject());
        tw.step(1);
    }
}

TEST_F(RigidbodyTest, TorqueModesAgainstInertia) {
    // A unit cube of mass m has inertia m/6 about each axis.
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpin; // rad/s about +Y after one step of a torque of 3
    };
    // Mass 2 has inertia 1/3, so a torque of 3 means 9 rad/s^2: 0.15 rad/s after one step of
    // Force, 9 rad/s from Impulse. The other two modes leave inertia out and give 0.05 and 3.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 3.0f / (2.0f / 6.0f) * kDt},
        {ForceMode::Impulse, 2.0f, 3.0f / (2.0f / 6.0f)},
        {ForceMode::Acceleration, 2.0f, 3.0f * kDt},
        {ForceMode::VelocityChange, 5.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode));
        Rigidbody* rb = floating(c.mass);
        tw.step(1);
        rb->addTorque({0.0f, 3.0f, 0.0f}, c.mode);
        tw.step(1);
        // The tolerance is relative because the expected spins run from 0.05 to 9 rad/s.
        EXPECT_NEAR(rb->angularVelocity().y, c.expectedSpin, c.expectedSpin * 1e-3f);
        world().destroy(&rb->gameObject());
        tw.step(1);
    }
}

TEST_F(RigidbodyTest, RelativeForceUsesTheBodyAxes) {
    Rigidbody* rb = floating(1.0f);
    rb->gameObject().transform().setEulerAngles({0.0f, 90.0f, 0.0f}); // forward now points along +X
    tw.step(1);
    rb->addRelativeForce(kForward * 5.0f, ForceMode::VelocityChange);
    rb->addRelativeTorque(kForward * 2.0f, ForceMode::VelocityChange);
    // A VelocityChange shows in the velocity at once, so no step is needed before reading it. Had
    // the push been taken along the world axes, the 5 m/s would be on z.
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragFollowsTheGamesFormula) {
    Rigidbody* rb = floating(3.0f);
    rb->drag = 2.0f;
    rb->setVelocity({10.0f, 0.0f, 0.0f});
    tw.step(30);
    // Each step divides the velocity by 1 + drag * kDt, here 1.0333, which leaves about 3.74 m/s
    // after 30 steps. A true exponential decay would give 3.68 and fail the tolerance.
    const float expected = 10.0f * std::pow(1.0f / (1.0f + 2.0f * kDt), 30.0f);
    EXPECT_NEAR(rb->velocity().x, expected, 1e-3f);
    // The distance covered is the sum of the damped velocities, one step each.
    float distance = 0.0f;
    // Counting starts at 1 because a step damps the velocity before it moves the body. Starting at
    // 0 would make the distance about 0.1 m too long.
    for (int i = 1; i <= 30; ++i) {
        distance += 10.0f * std::pow(1.0f / (1.0f + 2.0f * kDt), float(i)) * kDt;
    }
    EXPECT_NEAR(rb->position().x, distance, 1e-3f);

    // Mass does not change how drag slows a body; angular drag acts on spin alike.
    Rigidbody* heavy = floating(300.0f, {0.0f, 10.0f, 0.0f});
    heavy->drag = 2.0f;
    heavy->angularDrag = 1.0f;
    heavy->setVelocity({10.0f, 0.0f, 0.0f});
    heavy->setAngularVelocity({0.0f, 4.0f, 0.0f});
    tw.step(30);
    // A hundred times the mass must still end at the same 3.74 m/s. The spin has drag 1, so it
    // falls from 4 to about 2.44 rad/s.
    EXPECT_NEAR(heavy->velocity().x, expected, 1e-3f);
    EXPECT_NEAR(heavy->angularVelocity().y, 4.0f * std::pow(1.0f / (1.0f + kDt), 30.0f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFreezesFollowsItsTransformAndFallsWhenReleased) {
    ground();
    GameObject* o = box("Crate", {0.0f, 10.0f, 0.0f});
    auto* rb = o->getComponent<Rigidbody>();
    tw.step(20);
    // Twenty steps of gravity bring the crate to about y = 9.43 at -3.3 m/s. Without that motion
    // the freeze below would prove nothing.
    ASSERT_LT(rb->position().y, 9.5f);
    ASSERT_LT(rb->velocity().y, -1.0f);

    rb->setKinematic(true);
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    const Vec3 frozenAt = rb->position();
    tw.step(30);
    EXPECT_EQ(rb->position(), frozenAt);
    // An impulse on a kinematic body is dropped, not saved up: the velocity is still zero after
    // the release further down.
    rb->addForce({0.0f, 1000.0f, 0.0f}, ForceMode::Impulse);
    tw.step(5);
    EXPECT_EQ(rb->position(), frozenAt);

    // Placing a kinematic body moves it and it stays there, at rest.
    o->transform().setPosition({5.0f, 20.0f, 0.0f});
    tw.step(10);
    EXPECT_EQ(rb->position(), Vec3(5.0f, 20.0f, 0.0f));
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));

    // The fall restarts from rest, with neither the speed from before the freeze nor one derived
    // from the jump to the new place. Thirty steps then drop it about 1.27 m, to roughly 18.7.
    rb->setKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    tw.step(30);
    EXPECT_LT(rb->position().y, 19.0f);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-3f);
    // The whole drop takes about two seconds, so four more leave time to settle. The centre rests
    // at half the cube's height above the ground's top at y = 0.
    tw.step(240);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f); // resting on the ground
}

TEST_F(RigidbodyTest, KinematicMovePushesWhatItMeets) {
    ground();
    GameObject* pusher = box("Pusher", {-3.0f, 0.5f, 0.0f}, 1.0f);
    auto* pusherBody = pusher->getComponent<Rigidbody>();
    pusherBody->setKinematic(true);
    GameObject* crate = box("Crate", {0.0f, 0.5f, 0.0f}, 1.0f);
    tw.step(10);
    // Sixty moves of 0.1 m carry the pusher from -3 to 3. Its leading face ends at 3.5, so a crate
    // that was pushed rather than passed through has its centre beyond that.
    for (int i = 0; i < 60; ++i) {
        pusherBody->movePosition(pusherBody->position() + Vec3(0.1f, 0.0f, 0.0f));
        tw.step(1);
    }
    EXPECT_NEAR(pusherBody->position().x, 3.0f, 1e-3f);
    EXPECT_GT(crate->transform().position().x, 3.5f);
}

TEST_F(RigidbodyTest, AxisConstraintsHoldAgainstGravityPushesAndTorque) {
    struct Case {
        RigidbodyConstraints freeze;
        Vec3 push;
        Vec3 spin;
        Vec3 expectMoved; // 1 where the position must change, 0 where it must not
        Vec3 expectSpun;
    };
    // These bodies keep their gravity, which is why y must move in the two cases that leave it
    // free, even without a push.
    const Case cases[] = {
        {RigidbodyConstraints::FreezePositionY, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
         {3, 0, 3},
         {0, 0, 0},
         {0, 1, 0},
         {0, 0, 0}},
        {RigidbodyConstraints::FreezeRotationZ, {0, 0, 0}, {2, 2, 2}, {0, 1, 0}, {1, 1, 0}},
        {RigidbodyConstraints::FreezeAll, {3, 3, 3}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "constraints " << static_cast<int>(c.freeze));
        // Bodies from earlier cases stay in the world, so each new one gets its own place 10 m
        // further along.
        x += 10.0f;
        GameObject* o = box("Held", {x, 50.0f, 0.0f});
        auto* rb = o->getComponent<Rigidbody>();
        rb->constraints = c.freeze;
        rb->angularDrag = 0.0f;
        tw.step(1);
        rb->addForce(c.push, ForceMode::VelocityChange);
        rb->addTorque(c.spin, ForceMode::VelocityChange);
        // Taken after the joining step, so that movement during that step does not count.
        const Vec3 start = rb->position();
        tw.step(20);
        const Vec3 moved = rb->position() - start;
        const Vec3 spun = rb->angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.expectMoved[axis] == 0.0f) {
                EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
            } else {
                EXPECT_GT(std::abs(moved[axis]), 0.1f) << "axis " << axis;
            }
            if (c.expectSpun[axis] == 0.0f) {
                EXPECT_NEAR(spun[axis], 0.0f, 1e-5f) << "axis " << axis;
            } else {
                EXPECT_GT(std::abs(spun[axis]), 0.5f) << "axis " << axis;
            }
        }
    }
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    Rigidbody* rb = floating(1.0f);
    rb->setVelocity({2.0f, 0.0f, 0.0f});
    tw.step(2);
    rb->gameObject().transform().setPosition({100.0f, 5.0f, 0.0f});
    tw.step(1);
    // One step at 2 m/s adds 0.033 m to the new place. The 100 m jump itself must not turn into
    // velocity.
    EXPECT_NEAR(rb->position().x, 100.0f + 2.0f * kDt, 1e-3f);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ValuesSetBeforeTheBodyJoinsAreKept) {
    Rigidbody* rb = nullptr;
    tw.build([&] {
        GameObject* o = tw.make("Thrown");
        rb = o->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setMass(2.0f);
        rb->setVelocity({1.0f, 0.0f, 0.0f});
        rb->addForce({0.0f, 0.0f, 4.0f}, ForceMode::Impulse); // +2 m/s along Z
        // With no Bullet body yet, the component itself has to hold the mass, velocity and impulse
        // until the body is made.
        EXPECT_EQ(rb->bulletBody(), nullptr);
    });
    tw.step(1);
    ASSERT_NE(rb->bulletBody(), nullptr);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, BadMassIsRefusedWithALogLine) {
    Rigidbody* rb = floating(3.0f);
    rb->setMass(0.0f);
    rb->setMass(-2.0f);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(logContains("mass 0 must be positive"));
    tw.step(1);
    // An impulse of 3 giving 1 m/s shows that the simulated body still has mass 3, not just the
    // value mass() reports.
    rb->addForce({3.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ABodyWithoutCollidersStillFalls) {
    GameObject* o = tw.make("Lonely");
    o->transform().setPosition({0.0f, 10.0f, 0.0f});
    auto* rb = o->addComponent<Rigidbody>();
    tw.step(60);
    // Sixty steps are one second of free fall: 9.81 m/s, and about 5 m down from y = 10.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_LT(o->transform().position().y, 6.0f);
}

TEST_F(RigidbodyTest, HidingTheObjectTakesTheBodyOutAndShowingBringsItBack) {
    Rigidbody* rb = floating(1.0f);
    rb->setVelocity({1.0f, 0.0f, 0.0f});
    tw.step(1);
    EXPECT_EQ(physics.bodyCount(), 1u);
    rb->gameObject().setActive(false);
    // The body leaves as soon as the object is hidden, with no step in between.
    EXPECT_EQ(physics.bodyCount(), 0u);
    const float x = rb->gameObject().transform().position().x;
    tw.step(10);
    EXPECT_EQ(rb->gameObject().transform().position().x, x);
    rb->gameObject().setActive(true);
    tw.step(10);
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f); // the body kept its velocity while away
    // Ten steps at 1 m/s cover about 0.17 m.
    EXPECT_GT(rb->gameObject().transform().position().x, x + 0.1f);
}

// ---- determinism -------------------------------------------------------------------------------------

/// A pile of boxes and balls dropped onto a ramp, run for `steps`; returns the world's state hash.
uint64_t runPile(float firstX, int steps) {
    testing_support::TestWorld tw;
    auto* physics = tw->addSystem(std::make_unique<PhysicsWorld>());
    GameObject* g = tw.make("Ground");
    g->transform().setPosition({0.0f, -0.5f, 0.0f});
    g->addComponent<BoxCollider>()->setSize({100.0f, 1.0f, 100.0f});
    GameObject* ramp = tw.make("Ramp");
    // The slope climbs from y = 0 at z = 0 to y = 2 at z = 6, where an upright face drops back to
    // the ground.
    ramp->addComponent<MeshCollider>()->setMesh(
        {{-3, 0, 0}, {3, 0, 0}, {-3, 2, 6}, {3, 2, 6}, {-3, 0, 6}, {3, 0, 6}},
        {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5});
    // Place, turn, shape and mass depend only on i and firstX, with no random numbers, so equal
    // arguments build equal piles.
    for (int i = 0; i < 12; ++i) {
        tw.build([&] {
            GameObject* o = tw.make("Piece " + std::to_string(i));
            o->transform().setPosition(
                {firstX + 0.3f * float(i % 3), 3.0f + 1.1f * float(i), 1.0f + 0.2f * float(i % 4)});
            o->transform().setEulerAngles({float(i) * 17.0f, float(i) * 31.0f, 0.0f});
            if (i % 2) {
                o->addComponent<SphereCollider>()->setRadius(0.4f);
            } else {
                o->addComponent<BoxCollider>()->setSize({0.8f, 0.6f, 1.2f});
            }
            o->addComponent<Rigidbody>()->setMass(1.0f + float(i));
        });
    }
    tw.step(steps);
    return physics->stateHash();
}

TEST(PhysicsDeterminismTest, IdenticalRunsGiveIdenticalStates) {
    const uint64_t first = runPile(0.0f, 240);
    EXPECT_EQ(runPile(0.0f, 240), first);
    // The hash does see the state: a pile started a millimetre aside ends elsewhere.
    EXPECT_NE(runPile(0.001f, 240), first);
}

} // namespace
