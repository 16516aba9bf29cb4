#pragma once
// The procedural low-poly car every car in the game is drawn with until real models are chosen.
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class World;

/// Meshes and default materials of the car: a body (4 material slots), one wheel mesh used four
/// times, and where the wheels sit. Object space: origin on the ground under the car's centre,
/// +Z forward, +X right; about 4.2 m long, 1.8 m wide and 1.5 m high.
struct CarModel {
    /// Body material slots, in sub-mesh order.
    enum Slot { Paint = 0, Trim = 1, HeadLights = 2, TailLights = 3, SlotCount = 4 };

    std::shared_ptr<Mesh>
        body; ///< sub-meshes: paint (lower body, roof), trim (glass, bumpers), head lights, tail lights
    std::shared_ptr<Mesh> wheel; ///< axis along X, centred on the origin; sub-meshes: tyre, rim
    /// Wheel centres: front left, front right, rear left, rear right.
    std::array<Vec3, 4> wheelPositions{};
    float wheelRadius = 0.34f; ///< metres
    /// Shared defaults for the non-paint slots (all cars use the same ones, so they batch together).
    std::shared_ptr<Material> trim, headLights, tailLights, tyre, rim;

    /// The car model (meshes built once per process and shared).
    static const CarModel& standard();

    /// Adds the car's look under `parent`: a "Body" child with a mesh renderer using `paint` in
    /// slot 0 and the shared defaults in the others, and wheel children "Wheel FL", "Wheel FR",
    /// "Wheel RL", "Wheel RR" at the wheel positions. Returns the body object.
    GameObject* build(World& world, GameObject* parent, std::shared_ptr<Material> paint) const;
};

/// The standard car body mesh (CarModel::standard().body).
std::shared_ptr<Mesh> makeCarBody();

/// The body shapes the car is made in. Each fits the same wheels in the same places and has the
/// same four material slots; only the look differs (length, roof line, height).
enum class CarBodyStyle {
    Saloon,    ///< the standard body: three boxes, bonnet, cabin and boot
    Hatchback, ///< short, the roof running back to an upright tailgate
    Coupe,     ///< low, a long bonnet and a sloping fastback
    Suv,       ///< tall and square, a long flat roof
    Racer,     ///< a low wedge with the cockpit forward
    Count,
};

/// The body mesh of `style`, built once per process and shared (Saloon is CarModel::standard().body);
/// a value out of range gives the saloon.
std::shared_ptr<Mesh> carBody(CarBodyStyle style);

} // namespace engine
