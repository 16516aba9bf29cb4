#include "app/ScriptTouchCommands.h"

#include "app/ScriptNumbers.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/FingerTracker.h"
#include "engine/ui/Canvas.h"

#include <SDL_events.h>
#include <fmt/core.h>

namespace app {
namespace {

/// The touch device the driver's fingers are on. Real devices have SDL's ids; this one stands apart
/// from them so that a windowed script run on a touch screen keeps the two sets of fingers apart.
constexpr SDL_TouchID kDriverTouchDevice = -100;
/// Fingers 0 to 9: ten is as many as two hands have.
constexpr long long kLastFinger = 9;
/// The most an accelerometer reading may be on any axis, m/s^2 (about 16 g, the most phones read).
constexpr double kMostReading = 160.0;

ScriptOutcome fingerCommand(const ScriptLine& l) {
    const char* usage = "finger down|move|up ID X Y (ID 0 to 9, X Y canvas pixels)";
    if (l.words.size() != 5) {
        return ScriptOutcome::error(usage);
    }
    const std::string& action = l.words[1];
    Uint32 type = 0;
    if (action == "down") {
        type = SDL_FINGERDOWN;
    } else if (action == "move") {
        type = SDL_FINGERMOTION;
    } else if (action == "up") {
        type = SDL_FINGERUP;
    } else {
        return ScriptOutcome::error(usage);
    }
    long long finger = 0;
    if (ScriptOutcome r = readWhole(l.words[2], "a finger", 0, kLastFinger, finger); !r.ok) {
        return r;
    }
    // As pointer-down: a wide screen shows bands beside the canvas, so a canvas away on either side
    // is still a place a finger may be.
    const engine::Vec2 size = engine::Canvas::kReferenceSize;
    double x = 0;
    double y = 0;
    if (ScriptOutcome r = readNumber(l.words[3], "a canvas x", -size.x, 2.0 * size.x, x); !r.ok) {
        return r;
    }
    if (ScriptOutcome r = readNumber(l.words[4], "a canvas y", -size.y, 2.0 * size.y, y); !r.ok) {
        return r;
    }
    engine::FingerTracker& fingers = engine::FingerTracker::current();
    const bool down = fingers.isDown(kDriverTouchDevice, finger);
    if (type == SDL_FINGERDOWN && down) {
        return ScriptOutcome::fail(fmt::format("finger {} up before it goes down", finger), "it is down");
    }
    if (type != SDL_FINGERDOWN && !down) {
        return ScriptOutcome::fail(
            fmt::format("finger {} down to {}", finger, action == "up" ? "lift" : "move"), "it is not down");
    }
    // The event SDL would send for a touch screen the size of the canvas: positions are fractions.
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = kDriverTouchDevice;
    e.tfinger.fingerId = finger;
    e.tfinger.x = static_cast<float>(x / size.x);
    e.tfinger.y = static_cast<float>(y / size.y);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    fingers.handle(e.tfinger, [size](engine::Vec2 fraction) { return fraction * size; });
    return ScriptOutcome::pass();
}

} // namespace

void addTouchCommands(ScriptDriver& driver) {
    driver.addCommand("finger", [](ScriptDriver&, const ScriptLine& l) { return fingerCommand(l); });
}

ScriptOutcome deviceTilt(const ScriptLine& l) {
    if (l.words.size() != 5) {
        return ScriptOutcome::error("device tilt X Y Z (m/s^2)");
    }
    double reading[3] = {};
    const char* axes[3] = {"an x reading in m/s^2", "a y reading in m/s^2", "a z reading in m/s^2"};
    for (int i = 0; i < 3; ++i) {
        if (ScriptOutcome r =
                readNumber(l.words[size_t(i) + 2], axes[i], -kMostReading, kMostReading, reading[i]);
            !r.ok) {
            return r;
        }
    }
    engine::Accelerometer& sensor = engine::Accelerometer::current();
    SDL_Event e{};
    e.sensor.type = SDL_SENSORUPDATE;
    e.sensor.which = sensor.sensorId();
    for (int i = 0; i < 3; ++i) {
        e.sensor.data[i] = static_cast<float>(reading[i]);
    }
    sensor.handle(e.sensor);
    return ScriptOutcome::pass();
}

} // namespace app
