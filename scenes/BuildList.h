#pragma once
// The scenes of the game in build-index order, and the world systems every scene expects.
// This is the one place the build list is written.
#include "engine/core/World.h"

#include <vector>

namespace scenes {

/// Every scene of the build, index = position.
std::vector<engine::SceneDef> buildList();

/// Adds the systems the game's scenes need (physics, interface routing, ads, ...) to a new world.
void installSystems(engine::World& world);

} // namespace scenes
