/*
 * Holds only data: the reflected pull that GameTriggers copies on entry.
 */
#include "game/world/DownForce.h"

namespace game {

ENGINE_REFLECT(DownForce) {
    r.field("gravityValue", &DownForce::gravityValue);
}

} // namespace game
