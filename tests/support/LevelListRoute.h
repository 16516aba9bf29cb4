#pragma once
// The route of a level-list level, for the drive tests and the benchmarks: the road's centre line
// read from the pieces the level's generator laid, for the course driver (CourseDriver.h) to follow.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/CourseDriver.h"

#include <vector>

namespace testing_support {

/// The centre line from the pieces the generator laid, in its order: both ends of every platform and
/// ramp, and the middle of every turn pad, taken slower the sharper the turn; ramps at a steady
/// jumping speed. A RouteDriver follows it, without backing off when stuck (the level-list
/// drives were laid out for a driver who never reverses).
std::vector<RoutePoint> roadOf(const engine::GameObject& level);

} // namespace testing_support
