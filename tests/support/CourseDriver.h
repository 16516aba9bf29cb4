#pragma once
// A driver for stunt courses who uses only the pedals and the steering: the route is the course's
// centre line taken from the pieces its generator laid, in the order it laid them; the driver
// steers for a point a little way ahead on it, slows for the turns and the tops of slopes, and
// takes the jumps at speed.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class CarController;
} // namespace engine

namespace testing_support {

/// A point of the course's centre line, and how fast a driver takes it (km/h).
struct RoutePoint {
    engine::Vec3 at;
    float kmh;
};

/// The centre line of a course from the pieces its generator laid, in the order it laid them: both
/// ends of every platform, ramp and slope, and the middle of every turn pad, which the driver takes
/// slowly (the sharper the turn, the slower), as the top of every slope.
std::vector<RoutePoint> routeOf(const engine::GameObject& level);

/// A driver following a route: steers for a point a little way ahead on it and holds each stretch's
/// speed, braking in time for the slow points ahead (at a gentle 2.5 m/s²). With `backOffWhenStuck`
/// a car held below 3 km/h for a second reverses for a second with the wheel turned the other way.
class RouteDriver {
public:
    explicit RouteDriver(std::vector<RoutePoint> route, bool backOffWhenStuck = true)
        : m_route(std::move(route)), m_backOffWhenStuck(backOffWhenStuck) {}

    /// The pedals and steering for this frame, as a `drive` command.
    std::string controls(const engine::CarController& car);

private:
    /// How far along segment `k` (0 at its start, 1 at its end) the point nearest `at` lies.
    float along(size_t k, engine::Vec3 at) const;
    /// The point `lead` metres on along the route from the car's place on it.
    engine::Vec3 pointAhead(engine::Vec3 at, float lead) const;

    std::vector<RoutePoint> m_route;
    bool m_backOffWhenStuck;
    size_t m_next = 0;
    int m_stuck = 0;
    int m_reversing = 0;
};

} // namespace testing_support
