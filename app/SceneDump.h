#pragma once
// Text dump of the scene tree: every object with its path and shown flag, and every component with
// every registered field.
#include "engine/core/World.h"

#include <string>

namespace app {

/// The whole tree of `world` (roots in order, depth first), one object per line, its components
/// indented below with `field = value` lines.
std::string dumpScene(const engine::World& world);

} // namespace app
