/*
 * Adds the collider base to the type registry when called.
 */
#include "engine/core/CoreKinds.h"

#include "engine/core/Collider.h"
#include "engine/core/Reflection.h"

namespace engine {

void registerCoreKinds() {
    TypeRegistry::add(Collider::staticType());
}

} // namespace engine
