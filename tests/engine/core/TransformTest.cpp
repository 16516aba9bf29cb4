// Poses through the parent chain, Euler angles in the game's convention (Z, then X, then Y; +Y turns
// +Z towards +X), turning in own or world axes, aiming, and moving between parents.
#include "engine/core/Transform.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using testing_support::TestWorld;

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

void expectSameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
    EXPECT_LT(angleBetween(actual, expected), degrees);
}

Quat yaw(float degrees) {
    return eulerToQuat({0.0f, degrees, 0.0f});
}

class TransformTest : public ::testing::Test {
protected:
    TestWorld tw;
};

TEST_F(TransformTest, AChildsWorldPoseGoesThroughItsParents) {
    struct Case {
        const char* name;
        Vec3 parentPosition;
        Vec3 parentEuler;
        Vec3 parentScale;
        Vec3 childLocal;
        Vec3 expectedWorld;
    };
    for (const Case& c : {
             Case{"translated", {10, 0, -5}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, -2}},
             Case{"yawed 90", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 2}, {2, 0, 0}},
             Case{"pitched 90 (nose down)", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
             Case{"rolled 90", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
             Case{"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
             Case{"all three", {5, 1, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {7, 1, 0}},
         }) {
        SCOPED_TRACE(c.name);
        GameObject* parent = tw.make("parent");
        GameObject* child = tw.make("child", parent);
        parent->transform().setLocalPosition(c.parentPosition);
        parent->transform().setLocalEulerAngles(c.parentEuler);
        parent->transform().setLocalScale(c.parentScale);
        child->transform().setLocalPosition(c.childLocal);
        expectNear(child->transform().position(), c.expectedWorld);
        expectNear(parent->transform().transformPoint(c.childLocal), c.expectedWorld);
        expectNear(parent->transform().inverseTransformPoint(c.expectedWorld), c.childLocal);
        expectSameRotation(child->transform().rotation(), eulerToQuat(c.parentEuler));
        tw->destroy(parent);
        tw.step();
    }

    // Three levels: the grandchild's scale is the product down the chain.
    GameObject* a = tw.make("a");
    GameObject* b = tw.make("b", a);
    GameObject* c = tw.make("c", b);
    a->transform().setLocalScale({2, 2, 2});
    b->transform().setLocalScale({1, 3, 1});
    b->transform().setLocalPosition({0, 1, 0});
    c->transform().setLocalPosition({0, 1, 0});
    expectNear(c->transform().lossyScale(), {2, 6, 2});
    expectNear(c->transform().position(), {0, 2 + 6, 0});
}

TEST_F(TransformTest, SettingWorldValuesKeepsTheParent) {
    GameObject* parent = tw.make("parent");
    GameObject* child = tw.make("child", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(yaw(90));
    parent->transform().setLocalScale({2, 2, 2});

    child->transform().setPosition({10, 0, 4});
    EXPECT_EQ(child->parent(), parent);
    expectNear(child->transform().position(), {10, 0, 4});
    // 4 m ahead of the parent's origin along world +Z is 2 local units to the parent's left (-X).
    expectNear(child->transform().localPosition(), {-2, 0, 0});

    child->transform().setRotation(yaw(30));
    expectSameRotation(child->transform().rotation(), yaw(30));
    expectSameRotation(child->transform().localRotation(), yaw(-60));
    expectNear(child->transform().eulerAngles(), {0, 30, 0}, 1e-3f);
    expectNear(child->transform().localEulerAngles(), {0, 300, 0}, 1e-3f);

    child->transform().setPositionAndRotation({0, 5, 0}, yaw(180));
    expectNear(child->transform().position(), {0, 5, 0});
    expectSameRotation(child->transform().rotation(), yaw(180));

    child->transform().setEulerAngles({0, 45, 0});
    expectSameRotation(child->transform().rotation(), yaw(45));

    // Moving the parent carries the child.
    parent->transform().translate({0, 0, 1}, Space::World);
    expectNear(child->transform().position(), {0, 5, 1});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 in;
        Vec3 out; ///< what reading them back gives (each in 0..360)
    };
    for (auto [in, out] : {
             Case{{0, 0, 0}, {0, 0, 0}},
             Case{{30, 45, 60}, {30, 45, 60}},
             Case{{0, 90, 0}, {0, 90, 0}},
             Case{{0, -90, 0}, {0, 270, 0}},
             Case{{-30, 0, 0}, {330, 0, 0}},
             Case{{10, 370, -20}, {10, 10, 340}},
             Case{{45, 180, 0}, {45, 180, 0}},
             Case{{89, 30, 20}, {89, 30, 20}},
             // Straight up or down, yaw and roll turn about one axis: it all reads back as yaw.
             Case{{90, 30, 0}, {90, 30, 0}},
             Case{{90, 30, 20}, {90, 10, 0}},
             Case{{-90, 30, 20}, {270, 50, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << "in (" << in.x << ", " << in.y << ", " << in.z << ")");
        const Quat q = eulerToQuat(in);
        const Vec3 back = quatToEuler(q);
        expectNear(back, out, 2e-3f);
        expectSameRotation(eulerToQuat(back), q);
    }

    // Any rotation, including ones a hair from straight up, comes back as the same rotation.
    for (float pitch : {-90.0f, -89.99f, -89.9f, -60.0f, 0.0f, 60.0f, 89.8f, 89.9f, 89.99f, 90.0f, 120.0f}) {
        for (float yawDeg : {0.0f, 37.0f, 200.0f}) {
            for (float roll : {0.0f, 15.0f, -100.0f}) {
                SCOPED_TRACE(testing::Message() << pitch << ", " << yawDeg << ", " << roll);
                const Quat q = eulerToQuat({pitch, yawDeg, roll});
                expectSameRotation(eulerToQuat(quatToEuler(q)), q, 0.02f);
                const Vec3 e = quatToEuler(q);
                for (float v : {e.x, e.y, e.z}) {
                    EXPECT_GE(v, 0.0f);
                    EXPECT_LT(v, 360.0f);
                }
            }
        }
    }
}

TEST_F(TransformTest, AxesFollowTheRotation) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
        Vec3 up;
        Vec3 right;
    };
    for (auto [euler, forward, up, right] : {
             Case{{0, 0, 0}, kForward, kUp, kRight},
             Case{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, // yaw 90 turns forward to +X
             Case{{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
             Case{{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}}, // nose up
             Case{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // rolled left
         }) {
        SCOPED_TRACE(testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
        GameObject* o = tw.make("o");
        o->transform().setEulerAngles(euler);
        expectNear(o->transform().forward(), forward);
        expectNear(o->transform().up(), up);
        expectNear(o->transform().right(), right);
        expectNear(o->transform().transformDirection(kForward), forward);
        expectNear(o->transform().inverseTransformDirection(forward), kForward);
    }
}

TEST_F(TransformTest, TurningInOwnAxesDiffersFromWorldAxes) {
    // Nose pitched down 90: a yaw about its own up swings the nose sideways in the world's
    // vertical plane; a yaw about world up spins it around the vertical.
    GameObject* self = tw.make("self");
    GameObject* world = tw.make("world");
    for (GameObject* o : {self, world}) {
        o->transform().setEulerAngles({90, 0, 0});
    }
    self->transform().rotate(Vec3{0, 90, 0}, Space::Self);
    world->transform().rotate(Vec3{0, 90, 0}, Space::World);
    expectNear(self->transform().forward(), {1, 0, 0});
    expectNear(world->transform().forward(), {0, -1, 0});
    expectNear(world->transform().up(), {1, 0, 0});

    // The axis-angle form agrees with the Euler form.
    GameObject* axis = tw.make("axis");
    axis->transform().setEulerAngles({90, 0, 0});
    axis->transform().rotate(kUp, 90.0f, Space::Self);
    expectSameRotation(axis->transform().rotation(), self->transform().rotation());
    axis->transform().rotate(Vec3{0, 0, 0}, 45.0f); // no axis: no turn
    expectSameRotation(axis->transform().rotation(), self->transform().rotation());

    // Under a yawed parent, Self and World turns of the child still mean its own and world axes.
    GameObject* parent = tw.make("parent");
    parent->transform().setRotation(yaw(90));
    GameObject* child = tw.make("child", parent);
    child->transform().rotate(Vec3{-90, 0, 0}, Space::World); // about world +X, along its nose
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(child->transform().up(), {0, 0, -1});
    child->transform().setLocalRotation(Quat(1, 0, 0, 0));
    child->transform().rotate(Vec3{-90, 0, 0}, Space::Self); // about its own right (world -Z)
    expectNear(child->transform().forward(), {0, 1, 0});
    expectNear(child->transform().up(), {-1, 0, 0});

    // translate in own axes moves along the object's forward; in world axes along world Z.
    GameObject* car = tw.make("car");
    car->transform().setRotation(yaw(90));
    car->transform().translate({0, 0, 2}, Space::Self);
    expectNear(car->transform().position(), {2, 0, 0});
    car->transform().translate({0, 0, 2}, Space::World);
    expectNear(car->transform().position(), {2, 0, 2});
}

TEST_F(TransformTest, LookingAtATarget) {
    struct Case {
        Vec3 from;
        Vec3 target;
    };
    for (auto [from, target] : {Case{{0, 0, 0}, {0, 0, 5}},
                                {{0, 0, 0}, {3, 0, 0}},
                                {{1, 2, 3}, {-4, 0, 9}},
                                {{0, 0, 0}, {0, 0, -1}},
                                {{0, 0, 0}, {0.01f, 10, 0}}}) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y << ", " << target.z);
        GameObject* o = tw.make("o");
        o->transform().setPosition(from);
        o->transform().lookAt(target);
        expectNear(o->transform().forward(), glm::normalize(target - from));
        // Up stays on the side of world up, and right stays level.
        EXPECT_GE(o->transform().up().y, -1e-4f);
        EXPECT_NEAR(o->transform().right().y, 0.0f, 1e-4f);
    }

    expectSameRotation(lookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
    expectSameRotation(lookRotation({1, 0, 0}), yaw(90));
    // Straight up along the up vector: forward still points there and the result is a rotation.
    const Quat up = lookRotation({0, 1, 0});
    expectNear(up * kForward, {0, 1, 0});
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
    // A custom up vector: looking forward with up = +X is a roll.
    expectNear(lookRotation(kForward, kRight) * kUp, kRight);

    // lookAt under a rotated parent still aims in world space.
    GameObject* parent = tw.make("turret base");
    parent->transform().setRotation(yaw(135));
    parent->transform().setPosition({5, 0, 5});
    GameObject* gun = tw.make("gun", parent);
    gun->transform().lookAt({5, 0, 0});
    expectNear(gun->transform().forward(), {0, 0, -1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    GameObject* garage = tw.make("garage");
    garage->transform().setPosition({100, 0, 0});
    garage->transform().setRotation(yaw(90));
    GameObject* car = tw.make("car");
    car->transform().setPosition({1, 2, 3});
    car->transform().setRotation(yaw(10));

    car->setParent(garage); // keeps the world pose
    EXPECT_EQ(car->parent(), garage);
    EXPECT_EQ(tw->roots().size(), 1u);
    expectNear(car->transform().position(), {1, 2, 3});
    expectSameRotation(car->transform().rotation(), yaw(10));
    expectSameRotation(car->transform().localRotation(), yaw(-80));

    car->setParent(nullptr);
    EXPECT_EQ(tw->roots().size(), 2u);
    expectNear(car->transform().position(), {1, 2, 3});
    expectNear(car->transform().localPosition(), {1, 2, 3});

    car->setParent(garage, false); // keeps the local pose instead
    expectNear(car->transform().localPosition(), {1, 2, 3});
    expectNear(car->transform().position(), {103, 2, -1});
    EXPECT_EQ(car->path(), "garage/car");

    // A parent cannot go under its own child.
    clearLogLines();
    garage->setParent(car);
    EXPECT_EQ(garage->parent(), nullptr);
    EXPECT_TRUE(logContains("descendant"));
    car->setParent(car);
    EXPECT_EQ(car->parent(), garage);
}

} // namespace
} // namespace engine
