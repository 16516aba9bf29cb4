#pragma once
// A driver at the wheel of a level-list level, for the drive tests and the benchmarks: the route is
// the road's centre line read from the pieces the level's generator laid, and the driver turns it
// into the pedals and steering of a `drive` command, frame by frame.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/vehicle/CarController.h"

#include <string>
#include <vector>

namespace testing_support {

/// A point of the road's centre line, and how fast a driver takes it (km/h).
struct RoadPoint {
    engine::Vec3 at;
    float kmh;
};

/// The centre line from the pieces the generator laid, in its order: both ends of every platform and
/// ramp, and the middle of every turn pad, taken slower the sharper the turn; ramps at a steady
/// jumping speed.
std::vector<RoadPoint> roadOf(const engine::GameObject& level);

/// Steers for a point a little way ahead on the route and holds each stretch's speed, braking in
/// time for the slow points ahead.
class RoadDriver {
public:
    explicit RoadDriver(std::vector<RoadPoint> route) : m_route(std::move(route)) {}

    /// The pedals and steering for this frame, as a `drive` command line.
    std::string controls(const engine::CarController& car);

private:
    float along(size_t k, engine::Vec3 at) const;
    engine::Vec3 pointAhead(engine::Vec3 at, float lead) const;

    std::vector<RoadPoint> m_route;
    size_t m_next = 0;
};

} // namespace testing_support
