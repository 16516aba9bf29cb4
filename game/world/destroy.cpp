/*
 * Hands the whole delay to world().destroy() in start(), so no timer is kept here.
 */
#include "game/world/destroy.h"

#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(destroy) {}

void destroy::start() {
    world().destroy(&gameObject(), 10.0f);
}

} // namespace game
