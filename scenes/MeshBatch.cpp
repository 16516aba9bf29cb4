/*
 * Collects shapes by appending each one, already transformed into batch space, to a single mesh
 * that grows until build hands it to a renderer. The box and cylinder calls both take a unit
 * shape, turn their size into a placement matrix with place, and pass through add. A batch can be
 * filled again after build, because build swaps in a new mesh.
 */
#include "scenes/MeshBatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace scenes {

engine::Mat4 MeshBatch::place(const engine::Vec3& position, float yawDegrees, const engine::Vec3& scale) {
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), position);
    m = m * glm::mat4_cast(engine::eulerToQuat({0.0f, yawDegrees, 0.0f}));
    // Scale acts first, along the shape's own axes, then the turn: size {4, 1, 2} at yaw 90 spans
    // 2 along x and 4 along z.
    return glm::scale(m, scale);
}

void MeshBatch::add(const engine::Mesh& mesh, const engine::Mat4& m) {
    m_mesh->append(mesh, m);
}

void MeshBatch::addBox(const engine::Vec3& center, const engine::Vec3& size, float yawDegrees) {
    // One unit box shared by every call; the size goes into the placement.
    static const std::shared_ptr<engine::Mesh> unit = engine::Mesh::box(engine::Vec3(1.0f));
    add(*unit, place(center, yawDegrees, size));
}

void MeshBatch::addCylinder(const engine::Vec3& base, float radius, float height, int segments) {
    const auto cylinder = engine::Mesh::cylinder(1.0f, 1.0f, segments);
    // Lifted by half its height because placement goes by the centre: base y 0 and height 4 put
    // the centre at y 2.
    add(*cylinder, place(base + engine::Vec3(0.0f, height * 0.5f, 0.0f), 0.0f, {radius, height, radius}));
}

engine::GameObject* MeshBatch::build(engine::World& world, engine::GameObject* parent,
                                     const std::string& name, std::shared_ptr<engine::Material> material,
                                     bool castShadows) {
    if (empty()) {
        return nullptr;
    }
    m_mesh->name = name;
    engine::GameObject* o = world.createObject(name, parent);
    auto* r = o->addComponent<engine::MeshRenderer>(m_mesh, std::move(material));
    r->castShadows = castShadows;
    // The renderer now shares the old mesh, so later adds must go into a new one.
    m_mesh = std::make_shared<engine::Mesh>();
    return o;
}

} // namespace scenes
