#pragma once
// What every scene builder builds with: materials made new or shared by name, static box colliders
// and trigger volumes, sphere and mesh colliders, and (in MeshBatch.h) batches of static shapes drawn
// as one mesh. The builders call these instead of setting the same components up by hand, so a
// collider or a material is made one way in every scene.
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "scenes/MeshBatch.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Mesh;
class MeshCollider;
class SphereCollider;
class World;
} // namespace engine

namespace scenes {

/// How a surface looks. Fields left out keep the engine's material defaults.
struct Paint {
    engine::Vec4 colour{1.0f};
    float smoothness = 0.3f; ///< 0 matte .. 1 glossy
    engine::Shading shading = engine::Shading::Lit;
    engine::Vec4 emission{0.0f}; ///< added after lighting (rgb)
};

/// A new material `name` painted `paint`, even when a live one has that name: the builder owns it.
std::shared_ptr<engine::Material> newMaterial(const std::string& name, const Paint& paint);

/// The live material called `name` as it is now (a garage or an earlier build may have repainted
/// it), or a new one painted `paint` when none lives: prefabs built many times share one material.
std::shared_ptr<engine::Material> sharedMaterial(const std::string& name, const Paint& paint);

/// A new unlit material `name` that glows `colour` (lamps, neon, markers).
std::shared_ptr<engine::Material> glowMaterial(const std::string& name, const engine::Vec4& colour);

/// Whose axes a helper's position and turn are given in.
enum class Frame {
    Parent, ///< the parent's: the object keeps exactly that local position and turn
    World,  ///< the world's: converted into the parent's (a course laid in world space)
};

/// A static box collider object `name` under `parent` (a root when null), nothing drawn: centred on
/// `centre`, `size` across, turned `yawDegrees` about the vertical.
engine::GameObject* solidBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                             const engine::Vec3& centre, const engine::Vec3& size, float yawDegrees = 0.0f,
                             Frame frame = Frame::Parent);

/// The same box as a trigger volume tagged `tag`: cars pass through it and its components hear them.
engine::GameObject* triggerBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                               const std::string& tag, const engine::Vec3& centre, const engine::Vec3& size,
                               float yawDegrees = 0.0f, Frame frame = Frame::Parent);

/// Adds a sphere trigger of `radius` metres, centred on `object`.
engine::SphereCollider* addSphereTrigger(engine::GameObject& object, float radius);

/// Adds a static collider of exactly `mesh`'s triangles (ramps, slopes) to `object`.
engine::MeshCollider* addMeshCollider(engine::GameObject& object, const engine::Mesh& mesh);

} // namespace scenes
