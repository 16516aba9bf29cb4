// The chase camera: behind the current car from the first frame, easing after it as it drives and
// turns, holding still while disabled.
#include "VehicleTestSupport.h"

#include "engine/vehicle/ChaseCamera.h"

using namespace engine;
using vehicle_test::VehicleFixture;

namespace {

class ChaseCameraTest : public VehicleFixture {
protected:
    ChaseCameraTest() {
        c = car({0.0f, 0.0f, 0.0f}, 90.0f); // facing +X
        CarController::setCurrent(c);
        rig = tw.make("Camera Rig");
        cam = rig->addComponent<ChaseCamera>();
        tw.step(2);
    }

    /// Where the rig should sit behind `car`.
    Vec3 behind(const CarController& car) const {
        Vec3 back = car.transform().forward();
        back.y = 0.0f;
        return car.transform().position() - glm::normalize(back) * cam->distance + kUp * cam->height;
    }

    CarController* c = nullptr;
    GameObject* rig = nullptr;
    ChaseCamera* cam = nullptr;
};

TEST_F(ChaseCameraTest, ItStartsBehindTheCurrentCarLookingAtIt) {
    EXPECT_LT(glm::length(rig->transform().position() - behind(*c)), 0.3f);
    const Vec3 toCar = glm::normalize(c->transform().position() - rig->transform().position());
    EXPECT_GT(glm::dot(rig->transform().forward(), toCar), 0.97f);
}

TEST_F(ChaseCameraTest, ItEasesAfterTheCarAsItDrivesAndTurns) {
    c->throttleInput = 1.0f;
    tw.step(60 * 3);
    c->throttleInput = 0.4f;
    c->steerInput = 1.0f;
    tw.step(60 * 2);
    c->steerInput = 0.0f;
    const Vec3 start = rig->transform().position();
    tw.step(1);
    // One frame closes only part of the gap...
    const float gap = glm::length(behind(*c) - rig->transform().position());
    EXPECT_GT(gap, 0.05f);
    EXPECT_LT(glm::length(rig->transform().position() - start), 2.0f);
    // ...and it settles behind the car once the car drives straight.
    c->throttleInput = 0.0f;
    c->brakeInput = 1.0f;
    runUntil([&] { return c->forwardSpeed() < 0.5f; }, 10.0f);
    c->brakeInput = 0.0f;
    c->handbrakeInput = 1.0f;
    tw.step(60 * 2);
    EXPECT_LT(glm::length(behind(*c) - rig->transform().position()), 0.5f);
}

TEST_F(ChaseCameraTest, DisabledItHoldsStillAndEnabledItComesBack) {
    cam->setEnabled(false);
    const Vec3 held = rig->transform().position();
    c->throttleInput = 1.0f;
    tw.step(60 * 2);
    EXPECT_EQ(rig->transform().position(), held);
    cam->setEnabled(true);
    c->throttleInput = 0.0f;
    c->handbrakeInput = 1.0f;
    tw.step(60 * 6);
    EXPECT_LT(glm::length(behind(*c) - rig->transform().position()), 0.5f);
}

TEST_F(ChaseCameraTest, AnExplicitTargetWinsOverTheCurrentCar) {
    GameObject* post = tw.make("Post");
    post->transform().setPosition({50.0f, 0.0f, 50.0f});
    cam->target = post;
    cam->snap();
    EXPECT_LT(glm::length(rig->transform().position() -
                          (Vec3(50.0f, 0.0f, 50.0f - cam->distance) + kUp * cam->height)),
              1e-3f);
    // With nothing to follow it stays put.
    cam->target = nullptr;
    CarController::setCurrent(nullptr);
    const Vec3 at = rig->transform().position();
    tw.step(10);
    EXPECT_EQ(rig->transform().position(), at);
}

} // namespace
