/*
 * Resolves a hit's collider to its object, or null without one.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

} // namespace engine
