#pragma once
// The one builder of every car in the game: player cars, police, the thief, traffic.
#include "engine/core/Prefab.h"
#include "engine/vehicle/CarSetup.h"

namespace engine {

class GameObject;
class World;

/// Builds a car (inside a construction scope) and returns its root, named make.name and tagged
/// make.tag, at the origin:
///   root: Rigidbody (make.mass, never sleeps), BoxCollider (the body), CarController, and CarInput
///         when make.playerInput
///     "Body"                plain: the caller adds the body's meshes here
///     "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"   plain, placed by the controller every frame
///     "All Audio Sources"   plain: the car's sounds go here
/// Nothing is drawn: the caller adds renderers to the plain children. Place the car by setting the
/// root's transform (its origin is rideHeight() above the road when standing).
GameObject* buildCar(World& world, const CarSetup& make, GameObject* parent = nullptr);

/// Makes `root` that car (inside a construction scope): the same components and children as
/// buildCar, the tag make.tag, and the name `root` already has. For builders handed an object to
/// fill (a content file's generator).
void fitCar(World& world, GameObject& root, const CarSetup& make);

/// A prefab named make.name that builds the car.
Prefab carPrefab(const CarSetup& make);

} // namespace engine
