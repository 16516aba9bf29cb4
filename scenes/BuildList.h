#pragma once
// The scenes of the game in build-index order, and the process-wide hooks every scene expects (the
// world systems they expect are in app/Systems.cpp). This is the one place the build list is written.
#include "engine/core/World.h"

#include <vector>

namespace scenes {

/// Every scene of the build, index = position.
std::vector<engine::SceneDef> buildList();

/// Connects the process-wide hooks the scenes rely on: a mesh collider without a mesh takes the mesh
/// its object draws, and the settings' volume is the master volume. The host calls it for each
/// world it builds, before the world's systems are added.
void installHooks();

} // namespace scenes
