// The chase camera: behind the current car from the first frame, easing after it as it drives and
// turns, holding still while disabled; its arm pulled in by the world between it and the car, and
// the view widened and lowered at speed.
#include "VehicleTestSupport.h"

#include "engine/physics/RaycastHit.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>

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

// ---- the spring arm and the speed -------------------------------------------------------------

namespace {

/// Metres from the rig to the point it looks at on `car`.
float armOf(const GameObject& rig, const CarController& car, const ChaseCamera& cam) {
    return glm::length(rig.transform().position() - (car.transform().position() + kUp * cam.lookHeight));
}

/// The arm's length at rest, behind a standing car.
float restArm(const ChaseCamera& cam) {
    return std::hypot(cam.distance, cam.height - cam.lookHeight);
}

enum class Obstacle {
    Static,    ///< a collider with no body: a building, a wall, a post
    Kinematic, ///< a body moved by code, not by the simulation (a car held on a start line)
    Dynamic,   ///< a body the simulation moves (traffic, police, a prop knocked over)
    Trigger,   ///< a volume nothing bumps into
};

} // namespace

TEST_F(ChaseCameraTest, TheArmPullsInAtOnceForTheWorldButNotForMovingBodiesOrTriggers) {
    struct Case {
        Obstacle kind;
        bool pullsIn;
    };
    for (const Case k : {Case{Obstacle::Static, true}, Case{Obstacle::Kinematic, true},
                         Case{Obstacle::Dynamic, false}, Case{Obstacle::Trigger, false}}) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        cam->snap();
        const float rest = armOf(*rig, *c, *cam);
        ASSERT_NEAR(rest, restArm(*cam), 0.05f);
        // A slab across the line, halfway between the car (facing +X) and the camera behind it.
        GameObject* slab = tw.make("Slab");
        slab->transform().setPosition({-cam->distance * 0.5f, 1.6f, 0.0f});
        auto* box = slab->addComponent<BoxCollider>();
        box->setSize({0.4f, 2.8f, 3.0f});
        box->isTrigger = k.kind == Obstacle::Trigger;
        if (k.kind == Obstacle::Kinematic || k.kind == Obstacle::Dynamic) {
            auto* body = slab->addComponent<Rigidbody>();
            body->useGravity = false;
            body->setKinematic(k.kind == Obstacle::Kinematic);
        }
        tw.step(1);
        const float first = armOf(*rig, *c, *cam);
        tw.step(20);
        const float held = armOf(*rig, *c, *cam);
        if (k.pullsIn) {
            EXPECT_LT(first, cam->distance * 0.5f) << "in front of the slab on the frame it came";
            EXPECT_LT(held, cam->distance * 0.5f);
        } else {
            EXPECT_NEAR(first, rest, 0.05f);
            EXPECT_NEAR(held, rest, 0.05f);
        }
        tw->destroy(slab);
        tw.step(1);
        // Clear again: a short hold, then an eased way back out, no jump.
        float previous = armOf(*rig, *c, *cam);
        float largestStep = 0.0f;
        for (int frame = 0; frame < 60 * 3; ++frame) {
            tw.step(1);
            const float now = armOf(*rig, *c, *cam);
            largestStep = std::max(largestStep, std::abs(now - previous));
            previous = now;
        }
        EXPECT_NEAR(previous, rest, 0.05f) << "back out at full length";
        EXPECT_LT(largestStep, 0.3f) << "metres in one frame on the way out";
    }
}

// The car driven with the keys along a wall on its right, then swerving left, which swings the
// camera behind it into the wall: the camera keeps a clear line to the car on every frame and is
// back at its full distance once the car is past and stopped.
class ChaseCameraWallTest : public VehicleFixture {
protected:
    ChaseCameraWallTest() {
        CarSetup make;
        make.playerInput = true;
        c = car({}, 0.0f, make); // facing +Z
        GameObject* wall = tw.make("Wall");
        wall->transform().setPosition({kWallFace + 0.25f, 1.5f, 10.0f});
        wall->addComponent<BoxCollider>()->setSize({0.5f, 3.0f, 60.0f});
        rig = tw.make("Camera Rig");
        cam = rig->addComponent<ChaseCamera>();
        tw.step(2);
    }
    ~ChaseCameraWallTest() override { Input::current().reset(); }

    /// Runs one frame and checks the camera's line to the car's look point against the world.
    void frame() {
        tw.step(1);
        const Vec3 eye = rig->transform().position();
        const Vec3 focus = c->transform().position() + kUp * cam->lookHeight;
        RaycastHit hit;
        if (physics.raycast(eye, focus - eye, glm::length(focus - eye), hit, &c->gameObject(), false,
                            false)) {
            ++blockedFrames;
        }
        // Unobstructed, a moving car's camera trails further back than at rest, never nearer.
        pulledInFrames += armOf(*rig, *c, *cam) < restArm(*cam) - 0.5f ? 1 : 0;
    }
    void frames(float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60.0f); ++k) {
            frame();
        }
    }

    static constexpr float kWallFace = 1.4f; ///< x of the wall's face towards the road

    CarController* c = nullptr;
    GameObject* rig = nullptr;
    ChaseCamera* cam = nullptr;
    int blockedFrames = 0;
    int pulledInFrames = 0;
};

TEST_F(ChaseCameraWallTest, TheLineToTheCarStaysClearPastAWallAndTheCameraComesBackOut) {
    Input& in = Input::current();
    in.pressKey(SDLK_UP);
    frames(1.0f);
    // Slowly, a sharp swerve left swings the camera behind the car round into the wall...
    in.releaseKey(SDLK_UP);
    in.pressKey(SDLK_LEFT);
    frames(1.2f);
    in.releaseKey(SDLK_LEFT);
    // ...and back to straight on, along the wall and past its end.
    in.pressKey(SDLK_UP);
    in.pressKey(SDLK_RIGHT);
    frames(1.0f);
    in.releaseKey(SDLK_RIGHT);
    frames(3.0f);
    in.releaseKey(SDLK_UP);
    EXPECT_GT(pulledInFrames, 0) << "the swerve swung the camera into the wall";
    in.pressKey(SDLK_DOWN);
    for (int k = 0; k < 60 * 6 && c->speed() > 1.0f; ++k) {
        frame();
    }
    in.releaseKey(SDLK_DOWN);
    in.pressKey(SDLK_SPACE);
    frames(4.0f);
    EXPECT_EQ(blockedFrames, 0) << "frames with the world between the camera and the car";
    EXPECT_GT(c->transform().position().z, 30.0f) << "the car drove on past the wall";
    EXPECT_NEAR(armOf(*rig, *c, *cam), restArm(*cam), 0.2f) << "back at full distance";
}

TEST_F(ChaseCameraWallTest, AtSpeedTheViewWidensAndTheCameraSitsLowerEasedAllTheWay) {
    EXPECT_EQ(cam->fieldOfViewWidening(), 0.0f);
    const float restHeight = rig->transform().position().y - c->transform().position().y;
    Input::current().pressKey(SDLK_UP);
    float previous = cam->fieldOfViewWidening();
    float largestStep = 0.0f;
    for (int k = 0; k < 60 * 12 && c->speed() < 110.0f; ++k) {
        tw.step(1);
        largestStep = std::max(largestStep, std::abs(cam->fieldOfViewWidening() - previous));
        previous = cam->fieldOfViewWidening();
    }
    ASSERT_GE(c->speed(), 110.0f);
    EXPECT_GT(cam->fieldOfViewWidening(), 0.5f * cam->fastFieldOfView);
    EXPECT_LT(rig->transform().position().y - c->transform().position().y, restHeight - 0.1f);
    EXPECT_LT(largestStep, 0.2f) << "degrees of widening in one frame";
}
