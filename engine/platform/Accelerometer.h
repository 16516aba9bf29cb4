#pragma once
// The phone's accelerometer through SDL's sensor interface: its readings become Input's tilt.
#include <SDL_events.h>
#include <SDL_sensor.h>
#include <SDL_video.h>
#include <glm/glm.hpp>

namespace engine {

class Input;

/// The accelerometer the tilt steering reads, through SDL's sensor interface (SDL_SensorOpen of the
/// first SDL_SENSOR_ACCEL, readings as SDL_SENSORUPDATE events). The window opens it; a device
/// without one (a desktop) simply never reads anything, and the scripted driver's `device tilt`
/// sends its readings through handle() as the sensor's events go. Main thread only.
///
/// SDL reads in m/s^2 along the device's own axes (portrait: x right, y up, z out of the screen;
/// at rest it reads SDL_STANDARD_GRAVITY away from the ground), whichever way the screen is turned.
/// Input wants the direction of gravity in units of g along the screen's axes as the game is shown
/// (x right, y up, z out of the screen: held upright it reads (0, -1, 0), and lowering the right
/// side makes x positive). toScreenGravity() turns one into the other for the display orientation.
class Accelerometer {
public:
    /// The sensor id of readings when no accelerometer is open (the scripted driver's).
    static constexpr SDL_SensorID kNoSensor = -1;

    /// The process's accelerometer, feeding Input::current().
    static Accelerometer& current();

    /// An accelerometer feeding `input`, which must outlive it (tests make their own).
    explicit Accelerometer(Input& input) : m_input(input) {}
    /// Closes the sensor when one is open.
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    /// Starts SDL's sensor subsystem and opens the first accelerometer. False, with one info line,
    /// when the device has none (or the subsystem cannot start); tilt then reads level.
    bool open();
    /// Closes the sensor and stops the subsystem open() started; safe when none is open.
    void close();
    /// The open sensor's id, or kNoSensor.
    SDL_SensorID sensorId() const { return m_sensorId; }

    /// How the display is turned (the window tells it at start and on every change). Unknown (a
    /// desktop, or before a window) takes the device's axes as the screen's.
    void setOrientation(SDL_DisplayOrientation orientation) { m_orientation = orientation; }
    SDL_DisplayOrientation orientation() const { return m_orientation; }

    /// An SDL_SENSORUPDATE of the sensor in use (sensorId()): its first three values, in m/s^2,
    /// become Input's acceleration. Events of other sensors, and non-finite readings (logged), are
    /// ignored.
    void handle(const SDL_SensorEvent& event);

    /// A reading in m/s^2 on the device's axes as the direction of gravity in g on the screen's axes
    /// for `orientation` (see the class comment).
    static glm::vec3 toScreenGravity(glm::vec3 reading, SDL_DisplayOrientation orientation);

private:
    Input& m_input;
    SDL_Sensor* m_sensor = nullptr;
    SDL_SensorID m_sensorId = kNoSensor;
    SDL_DisplayOrientation m_orientation = SDL_ORIENTATION_UNKNOWN;
};

} // namespace engine
