#pragma once
// Gathers many static shapes of one material into one mesh, so a whole city block of boxes is one
// renderer (drawn in one call) instead of hundreds.
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace scenes {

class MeshBatch {
public:
    /// Adds `mesh` placed by `m` (object to batch space).
    void add(const engine::Mesh& mesh, const engine::Mat4& m);
    /// Adds a box of `size` centred on `center`, turned `yawDegrees` about the vertical.
    void addBox(const engine::Vec3& center, const engine::Vec3& size, float yawDegrees = 0.0f);
    /// Adds an upright cylinder standing on `base`.
    void addCylinder(const engine::Vec3& base, float radius, float height, int segments = 12);
    bool empty() const { return m_mesh->indices.empty(); }

    /// An object `name` under `parent` drawing everything added so far with `material`; null when
    /// nothing was added. The batch is empty again afterwards.
    engine::GameObject* build(engine::World& world, engine::GameObject* parent, const std::string& name,
                              std::shared_ptr<engine::Material> material, bool castShadows = true);

    /// A placement matrix: translate, then turn about the vertical, then scale.
    static engine::Mat4 place(const engine::Vec3& position, float yawDegrees, const engine::Vec3& scale);

private:
    std::shared_ptr<engine::Mesh> m_mesh = std::make_shared<engine::Mesh>();
};

} // namespace scenes
