// The accelerometer's readings as the tilt Input reports: units, the direction of gravity, the
// display's orientation, and which sensor events count.
#include "engine/platform/Accelerometer.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kG = SDL_STANDARD_GRAVITY;

void expectNear(glm::vec3 got, glm::vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(Accelerometer, ReadingsBecomeGravityOnTheScreensAxesForEachOrientation) {
    // The game's screen is held upright in every case: gravity points down the screen. For the
    // device, that is along a different axis of its own in each orientation.
    struct Case {
        const char* what;
        SDL_DisplayOrientation orientation;
        glm::vec3 upright;      ///< the reading, m/s^2 on the device's axes, with the screen held upright
        glm::vec3 rightLowered; ///< the reading with the screen's right side lowered 30 degrees
    };
    const float c = std::cos(glm::radians(30.0f)) * kG;
    const float s = std::sin(glm::radians(30.0f)) * kG;
    const Case cases[] = {
        // The device's own axes are the screen's.
        {"portrait", SDL_ORIENTATION_PORTRAIT, {0, kG, 0}, {-s, c, 0}},
        {"unknown (a desktop)", SDL_ORIENTATION_UNKNOWN, {0, kG, 0}, {-s, c, 0}},
        {"portrait upside down", SDL_ORIENTATION_PORTRAIT_FLIPPED, {0, -kG, 0}, {s, -c, 0}},
        // The device's right side up: its x axis points up the screen, its y axis to the left.
        {"landscape", SDL_ORIENTATION_LANDSCAPE, {kG, 0, 0}, {c, s, 0}},
        // Its left side up: x points down the screen, y to the right.
        {"landscape flipped", SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-kG, 0, 0}, {-c, -s, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        expectNear(Accelerometer::toScreenGravity(k.upright, k.orientation), {0, -1, 0}, "upright");
        // Lowering the right side moves gravity towards the screen's right: positive x steers right.
        expectNear(Accelerometer::toScreenGravity(k.rightLowered, k.orientation), {0.5f, -c / kG, 0},
                   "right side lowered");
        // Flat on a table, face up: gravity goes into the screen, whatever the orientation.
        expectNear(Accelerometer::toScreenGravity({0, 0, kG}, k.orientation), {0, 0, -1}, "flat");
    }
}

TEST(Accelerometer, OnlyTheSensorInUseFeedsTheInput) {
    clearLogLines();
    Input input;
    Accelerometer sensor(input);
    sensor.setOrientation(SDL_ORIENTATION_LANDSCAPE);
    ASSERT_EQ(sensor.sensorId(), Accelerometer::kNoSensor);
    const auto reading = [&](Uint32 type, SDL_SensorID which, glm::vec3 v) {
        SDL_SensorEvent e{};
        e.type = type;
        e.which = which;
        e.data[0] = v.x;
        e.data[1] = v.y;
        e.data[2] = v.z;
        sensor.handle(e);
    };
    // With no sensor open, the readings that come are the stand-in's (the scripted driver's).
    reading(SDL_SENSORUPDATE, Accelerometer::kNoSensor, {kG, 0, 0});
    expectNear(input.acceleration(), {0, -1, 0}, "the stand-in's reading");
    // Another sensor's readings, and events of other kinds, change nothing.
    reading(SDL_SENSORUPDATE, 3, {0, kG, 0});
    reading(SDL_CONTROLLERSENSORUPDATE, Accelerometer::kNoSensor, {0, kG, 0});
    expectNear(input.acceleration(), {0, -1, 0}, "after other events");
    // A broken reading is logged and dropped.
    reading(SDL_SENSORUPDATE, Accelerometer::kNoSensor, {std::numeric_limits<float>::quiet_NaN(), 0, 0});
    expectNear(input.acceleration(), {0, -1, 0}, "after a nan");
    EXPECT_TRUE(logContains("non-finite"));
}

} // namespace
} // namespace engine
