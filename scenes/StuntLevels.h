#pragma once
// The stunt levels of the driving scene: one prefab per level (an elevated course of platforms,
// ramps and jumps over the sea, harder with every level) and the start pose of each.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace scenes::gameplay {

/// Where the car starts level `index`: its position (a car standing on the start platform).
engine::Vec3 stuntStart(int index);

/// Builds stunt level `index` at the origin (what its prefab does).
engine::GameObject* buildStuntLevel(engine::World& world, int index);

/// Registers the prefabs "StuntLevel 0" .. "StuntLevel N-1" (kStuntLevelTemplates of them).
void registerStuntLevels();

} // namespace scenes::gameplay
