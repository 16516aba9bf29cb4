/*
 * Adds the static types of the physics components, including the PhysicsCollider base, to the type
 * registry in one call; a kind left out of this list is not registered by it.
 */
#include "engine/physics/PhysicsKinds.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsKinds() {
    TypeRegistry::add(BoxCollider::staticType());
    TypeRegistry::add(CapsuleCollider::staticType());
    TypeRegistry::add(MeshCollider::staticType());
    TypeRegistry::add(PhysicsCollider::staticType());
    TypeRegistry::add(Rigidbody::staticType());
    TypeRegistry::add(SphereCollider::staticType());
}

} // namespace engine
