/*
 * Spins its object a little each frame, in proportion to the frame's time.
 */
#include "game/world/rotateit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(rotateit) {}

void rotateit::update() {
    transform().rotate(engine::kUp, engine::Time::deltaTime(), engine::Space::World);
}

} // namespace game
