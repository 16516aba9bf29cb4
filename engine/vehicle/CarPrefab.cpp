/*
 * Assembles a car from a CarSetup: physics body, collider and controller on the root, with child
 * objects for the body, wheels and audio. buildCar creates the root and hands it to fitCar, which
 * can equally turn an existing object into a car, while carPrefab defers the same build until the
 * prefab is spawned.
 */
#include "engine/vehicle/CarPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"

namespace engine {

GameObject* buildCar(World& world, const CarSetup& make, GameObject* parent) {
    World::ConstructionScope scope(world);
    GameObject* root = world.createObject(make.name, parent);
    fitCar(world, *root, make);
    return root;
}

void fitCar(World& world, GameObject& target, const CarSetup& make) {
    World::ConstructionScope scope(world);
    GameObject* root = &target;
    root->setTag(make.tag);
    auto* rb = root->addComponent<Rigidbody>();
    rb->setMass(make.mass);
    rb->canSleep = false; // a sleeping body has no contacts and its wheels stop reading the road
    rb->angularDrag = 0.05f;
    auto* body = root->addComponent<BoxCollider>();
    body->setSize(make.bodySize);
    body->setCenter(make.bodyCenter);

    // Controller fields not copied here, such as handbrakeForce, keep their defaults.
    auto* car = root->addComponent<CarController>();
    car->maxspeed = make.maxspeed;
    car->engineForce = make.engineForce;
    car->enginePower = make.enginePower;
    car->brakeForce = make.brakeForce;
    car->driveType = make.driveType;
    car->wheelRadius = make.wheelRadius;
    car->suspensionRestLength = make.suspensionRestLength;
    car->suspensionStiffness = make.suspensionStiffness;
    // Left is negative x and both axle values are used as signed z offsets, so a rear axle behind
    // the origin needs a negative rearAxle.
    car->wheelPositions = {Vec3(-make.halfTrack, make.wheelHeight, make.frontAxle),
                           Vec3(make.halfTrack, make.wheelHeight, make.frontAxle),
                           Vec3(-make.halfTrack, make.wheelHeight, make.rearAxle),
                           Vec3(make.halfTrack, make.wheelHeight, make.rearAxle)};

    world.createObject("Body", root);
    const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    // Names, positions and wheel references share one index order, so they must be reordered
    // together.
    for (size_t i = 0; i < 4; ++i) {
        GameObject* wheel = world.createObject(names[i], root);
        wheel->transform().setLocalPosition(car->wheelPositions[i]);
        car->wheels[i] = wheel;
    }
    world.createObject("All Audio Sources", root);
    if (make.playerInput) {
        root->addComponent<CarInput>();
    }
}

Prefab carPrefab(const CarSetup& make) {
    // The setup is captured by value, so later changes to the caller's copy do not affect cars
    // spawned from this prefab.
    return Prefab{make.name, [make](World& world) { return buildCar(world, make); }};
}

} // namespace engine
