// The driving scene played with fingers and tilt through the driver's `finger` and `device tilt`,
// the same paths a phone's touch screen and accelerometer take: one thumb on the gas, another
// steering, a third tapping the nitro, slides off the pedals, the one brake pedal, tilt steering
// both ways and its calibration.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/noscontroller.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

namespace {

using testing_support::GameSession;

// Where the driving screen's controls are, in canvas pixels (their centres).
const char* const kGas = "1170 575";
const char* const kBrake = "995 605";
const char* const kLeft = "115 595";
const char* const kRight = "285 595";
const char* const kNitro = "1175 283";
// Open road on the screen: no control under it.
const char* const kRoad = "640 300";

/// Free roam in the city, traffic on, from the moment the on-screen controls come up. The player
/// accepted the ad policy and the networks have nothing to show, so pausing goes straight to the panel.
const char* const kFreeRoam = "pref set int firstrun 1\npref set int PolicyAgreed 1\n"
                              "ads fill A off\nads fill B off\npref set int mode 1\nload Gameplay\n"
                              "seconds 4.5\nexpect shown \"Mobile Controls/Pad/Throttle\"\n";

engine::Vec3 flatForward(const engine::CarController& car) {
    const engine::Vec3 f = car.gameObject().transform().forward();
    return glm::normalize(engine::Vec3(f.x, 0.0f, f.z));
}

/// Degrees the car turned since it faced `before`: positive to the right, as the steering.
float turnedSince(const engine::CarController& car, engine::Vec3 before) {
    const engine::Vec3 now = flatForward(car);
    return glm::degrees(std::atan2(glm::cross(before, now).y, glm::dot(before, now)));
}

std::string finger(const char* action, int id, const char* at) {
    return std::string("finger ") + action + " " + std::to_string(id) + " " + at + "\n";
}

TEST(TouchDriving, OneThumbOnTheGasAnotherSteeringAndAThirdTappingTheNitro) {
    GameSession g;
    ASSERT_TRUE(g.play(kFreeRoam));
    engine::CarController* car = engine::CarController::current();
    ASSERT_NE(car, nullptr);
    auto* boost = g.world().findObjectOfType<game::noscontroller>();
    ASSERT_NE(boost, nullptr);
    engine::GameObject* glow = g.world().findByPath("GameplayHUD/DrivingUI/BoostGlow");
    auto* fuel = g.world().findByPath("GameplayHUD/DrivingUI/BoostGauge/Fuel");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(fuel, nullptr);
    const float fullGauge = fuel->getComponent<engine::Image>()->fillAmount();

    // The right thumb holds the gas: the car pulls away up the avenue.
    ASSERT_TRUE(g.play(finger("down", 1, kGas) + "seconds 2.5\n"));
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->steerInput, 0.0f);
    const float cruising = car->speed();
    EXPECT_GT(cruising, 25.0f);

    // A third finger taps the nitro while the gas is held: the boost fires and spends the gauge.
    const float beforeBoost = car->speed();
    ASSERT_TRUE(g.play(finger("down", 3, kNitro) + "frames 2\n"));
    EXPECT_TRUE(boost->nos);
    EXPECT_TRUE(glow->activeInHierarchy());
    ASSERT_TRUE(g.play("seconds 1\n"));
    EXPECT_LT(fuel->getComponent<engine::Image>()->fillAmount(), fullGauge);
    EXPECT_GT(car->speed(), beforeBoost + 5.0f);
    ASSERT_TRUE(g.play(finger("up", 3, kNitro) + "frames 2\n"));
    EXPECT_FALSE(boost->nos);
    EXPECT_EQ(car->throttleInput, 1.0f) << "the gas thumb still holds its pedal";

    // The left thumb steers left, then rocks over to the right button without lifting; the gas
    // stays down throughout.
    const engine::Vec3 heading = flatForward(*car);
    ASSERT_TRUE(g.play(finger("down", 2, kLeft) + "seconds 0.5\n"));
    EXPECT_EQ(car->steerInput, -1.0f);
    EXPECT_EQ(car->throttleInput, 1.0f);
    const float leftTurn = turnedSince(*car, heading);
    EXPECT_LT(leftTurn, -5.0f) << "the car turns left";
    ASSERT_TRUE(g.play(finger("move", 2, kRight) + "seconds 0.8\n"));
    EXPECT_EQ(car->steerInput, 1.0f);
    EXPECT_GT(turnedSince(*car, heading), leftTurn + 5.0f) << "and back to the right";
    // Lifted over the road, not over the button: the steering lets go all the same.
    ASSERT_TRUE(g.play(finger("up", 2, kRoad) + "frames 2\n"));
    EXPECT_EQ(car->steerInput, 0.0f);
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_GT(car->speed(), cruising) << "still driving, not in a wall";

    // The gas thumb slides off the pedal: the pedal lets go. Sliding back over it does not press
    // it again; only a finger put down on it does.
    ASSERT_TRUE(g.play(finger("move", 1, kRoad) + "frames 2\n"));
    EXPECT_EQ(car->throttleInput, 0.0f);
    ASSERT_TRUE(g.play(finger("move", 1, kGas) + "frames 2\n"));
    EXPECT_EQ(car->throttleInput, 0.0f);
    ASSERT_TRUE(g.play(finger("up", 1, kGas) + finger("down", 1, kGas) + "frames 2\n"));
    EXPECT_EQ(car->throttleInput, 1.0f);
    ASSERT_TRUE(g.play(finger("up", 1, kGas) + "frames 2\n"));
    EXPECT_EQ(car->throttleInput, 0.0f);
}

TEST(TouchDriving, TiltModeSteersByTheAccelerometerBothWays) {
    GameSession g;
    // The player picks tilt steering on the pause panel; its steering buttons go away.
    ASSERT_TRUE(
        g.play(std::string(kFreeRoam) +
               "click GameplayHUD/DrivingUI/Pause\nframes 1\nclick GameplayPanels/Pause/Card/Tilt\n"
               "frames 2\nexpect hidden GameplayPanels/Pause\n"
               "expect hidden \"Mobile Controls/Pad/Left\"\nexpect hidden \"Mobile Controls/Pad/Right\"\n"));
    engine::CarController* car = engine::CarController::current();
    ASSERT_NE(car, nullptr);

    // Held upright and level (the driver reads on the screen's axes here: no display orientation
    // headless), with the gas held: straight on.
    ASSERT_TRUE(g.play("device tilt 0 9.81 0\n" + finger("down", 1, kGas) + "seconds 2.5\n"));
    EXPECT_EQ(car->steerInput, 0.0f);
    EXPECT_GT(car->speed(), 25.0f);
    engine::Vec3 heading = flatForward(*car);

    // The right side lowered about 18 degrees: it reads gravity's pull a little to the left of
    // the screen's down, and the car turns right.
    ASSERT_TRUE(g.play("device tilt -3 9.34 0\nseconds 1\n"));
    EXPECT_GT(car->steerInput, 0.5f);
    EXPECT_GT(turnedSince(*car, heading), 8.0f);
    // The left side lowered: left.
    heading = flatForward(*car);
    ASSERT_TRUE(g.play("device tilt 3 9.34 0\nseconds 1\n"));
    EXPECT_LT(car->steerInput, -0.5f);
    EXPECT_LT(turnedSince(*car, heading), -8.0f);
    // Level again: straight.
    ASSERT_TRUE(g.play("device tilt 0.2 9.81 0\nframes 2\n"));
    EXPECT_EQ(car->steerInput, 0.0f);

    // Back to the buttons: the tilt no longer steers.
    ASSERT_TRUE(
        g.play("click GameplayHUD/DrivingUI/Pause\nframes 1\nclick GameplayPanels/Pause/Card/Buttons\n"
               "frames 2\ndevice tilt -6 7.7 0\nframes 2\n"));
    EXPECT_EQ(car->steerInput, 0.0f);
}

TEST(TouchDriving, TheOneBrakePedalBrakesTheCarAndDragsItDownAsStopDid) {
    GameSession g;
    ASSERT_TRUE(g.play(kFreeRoam));
    EXPECT_EQ(g.world().findByPath("GameplayHUD/DrivingUI/Stop"), nullptr) << "no second brake button";
    engine::CarController* car = engine::CarController::current();
    ASSERT_NE(car, nullptr);
    auto* body = car->gameObject().getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The game's rolling drag, which letting go of its brake sets.
    const float rolling = 0.05f;

    ASSERT_TRUE(g.play(finger("down", 1, kGas) + "seconds 2.5\n"));
    const float cruising = car->speed();
    ASSERT_GT(cruising, 25.0f);
    // Off the gas, onto the brake: the car's brakes and the game's hard drag both take hold.
    ASSERT_TRUE(g.play(finger("up", 1, kGas) + finger("down", 2, kBrake) + "frames 2\n"));
    EXPECT_EQ(car->brakeInput, 1.0f);
    EXPECT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(body->drag, 1.0f);
    ASSERT_TRUE(g.play("seconds 1\n"));
    EXPECT_LT(car->speed(), cruising * 0.5f) << "the pedal stops the car";
    // Lifted: both let go.
    ASSERT_TRUE(g.play(finger("up", 2, kBrake) + "frames 2\n"));
    EXPECT_EQ(car->brakeInput, 0.0f);
    EXPECT_FLOAT_EQ(body->drag, rolling);

    // The keyboard's X, the stop key, now holds the same pedal: the hard drag while it is down.
    ASSERT_TRUE(g.play("press X\nframes 2\n"));
    EXPECT_FLOAT_EQ(body->drag, 1.0f);
    ASSERT_TRUE(g.play("release X\nframes 2\n"));
    EXPECT_FLOAT_EQ(body->drag, rolling);
}

TEST(TouchDriving, CalibratingTakesThePlayersGripAsStraightAhead) {
    GameSession g;
    ASSERT_TRUE(g.play(std::string(kFreeRoam) +
                       "click GameplayHUD/DrivingUI/Pause\nframes 1\nclick GameplayPanels/Pause/Card/Tilt\n"
                       "frames 2\nexpect shown \"Mobile Controls/Pad/TiltHint\"\n"));
    engine::CarController* car = engine::CarController::current();
    ASSERT_NE(car, nullptr);

    // The player holds the phone with its right side a little low: uncalibrated, that steers right.
    ASSERT_TRUE(g.play("device tilt -3 9.34 0\nframes 2\n"));
    EXPECT_GT(car->steerInput, 0.5f);
    // A tap on the hint's calibrate button takes that grip as straight ahead.
    ASSERT_TRUE(g.play("click \"Mobile Controls/Pad/TiltHint/Card/Calibrate\"\nframes 2\n"));
    EXPECT_EQ(car->steerInput, 0.0f);
    const engine::Vec3 heading = flatForward(*car);
    ASSERT_TRUE(g.play(finger("down", 1, kGas) + "seconds 2.5\n"));
    EXPECT_GT(car->speed(), 25.0f);
    EXPECT_EQ(car->steerInput, 0.0f);
    EXPECT_LT(std::abs(turnedSince(*car, heading)), 3.0f) << "held in the grip, the car runs straight";
    // Level from there is a lean to the left, and lower still on the right steers right.
    ASSERT_TRUE(g.play("device tilt 0 9.81 0\nframes 2\n"));
    EXPECT_LT(car->steerInput, -0.5f);
    ASSERT_TRUE(g.play("device tilt -6 7.7 0\nframes 2\n"));
    EXPECT_GT(car->steerInput, 0.5f);
    ASSERT_TRUE(g.play(finger("up", 1, kGas) + "frames 2\n"));
}

} // namespace
