/*
 * Registers the trigger flag as a reflected field under the name isTrigger.
 */
#include "engine/core/Collider.h"

namespace engine {

ENGINE_REFLECT(Collider) {
    r.field("isTrigger", &Collider::isTrigger);
}

} // namespace engine
