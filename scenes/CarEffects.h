#pragma once
// The effects a driven car carries beyond its body: tyre smoke and skid marks on a slide, the
// wreck it becomes when it blows up, and the exhaust flames of a burning boost.
#include "engine/core/World.h"

#include <vector>

namespace game {
class CarWreck;
}

namespace scenes {

/// Adds smoking, marking rear tyres to `car` (a car built by engine::buildCar): a SkidEffects on
/// the root with a smoke emitter and a set of mark ribbons at each rear tyre's contact patch.
void addSlideEffects(engine::World& world, engine::GameObject& car);

/// Adds the wreck look to `car`: a hidden smoke column over it and a CarWreck that chars every
/// mesh under the car's root when called.
game::CarWreck* addWreck(engine::World& world, engine::GameObject& car);

/// Adds a pair of steady exhaust flames under `flames` (hidden; the boost shows them while it
/// burns), one at each of `sides` metres across, at the object's origin, pointing along its +Z.
std::vector<engine::GameObject*> addBurnFlames(engine::World& world, engine::GameObject& flames,
                                               const std::vector<float>& sides);

} // namespace scenes
