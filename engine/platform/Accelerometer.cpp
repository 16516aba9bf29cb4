#include "engine/platform/Accelerometer.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

#include <SDL.h>

#include <cmath>

namespace engine {

Accelerometer& Accelerometer::current() {
    static Accelerometer accelerometer(Input::current());
    return accelerometer;
}

Accelerometer::~Accelerometer() {
    close();
}

bool Accelerometer::open() {
    if (m_sensor != nullptr) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        log().info("tilt: SDL's sensors could not start ({}); tilt steering reads level", SDL_GetError());
        return false;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) {
            continue;
        }
        if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
            m_sensor = sensor;
            m_sensorId = SDL_SensorGetInstanceID(sensor);
            log().info("tilt: accelerometer '{}' open", SDL_SensorGetName(sensor));
            return true;
        }
        log().info("tilt: accelerometer {} could not open: {}", i, SDL_GetError());
    }
    log().info("tilt: this device has no accelerometer; tilt steering reads level");
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return false;
}

void Accelerometer::close() {
    if (m_sensor == nullptr) {
        return;
    }
    SDL_SensorClose(m_sensor);
    m_sensor = nullptr;
    m_sensorId = kNoSensor;
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void Accelerometer::handle(const SDL_SensorEvent& event) {
    if (event.type != SDL_SENSORUPDATE || event.which != m_sensorId) {
        return;
    }
    const glm::vec3 reading{event.data[0], event.data[1], event.data[2]};
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) {
        log().warn("tilt: the accelerometer read a non-finite value; ignored");
        return;
    }
    m_input.setAcceleration(toScreenGravity(reading, m_orientation));
}

glm::vec3 Accelerometer::toScreenGravity(glm::vec3 reading, SDL_DisplayOrientation orientation) {
    // The reading points away from the ground; gravity is the other way.
    const glm::vec3 g = -reading / SDL_STANDARD_GRAVITY;
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE:
        // The device's right side is up: its x axis is the screen's y, its y the screen's left.
        return {-g.y, g.x, g.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        // The left side is up: its x axis points down the screen, its y to the screen's right.
        return {g.y, -g.x, g.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return {-g.x, -g.y, g.z};
    case SDL_ORIENTATION_PORTRAIT:
    case SDL_ORIENTATION_UNKNOWN:
    default:
        return g;
    }
}

} // namespace engine
