#pragma once
// Static shapes of one material gathered per cell of a square grid laid on the ground: each cell
// is one mesh (one draw), and a cell out of view or away from the sun's shadow area is left out by
// the renderer as a whole. A city gathered in one mesh per material would be drawn whole every
// frame, behind the camera and in the shadow map alike.
#include "engine/core/Math.h"
#include "scenes/MeshBatch.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class GameObject;
class Material;
class World;
} // namespace engine

namespace scenes {

class GridBatch {
public:
    /// Cells of `cellSize` metres (above 0) along x and z, with one corner at (`origin`, `origin`).
    GridBatch(float origin, float cellSize) : m_origin(origin), m_cellSize(cellSize) {}

    /// The batch of the cell that holds `point` (by its x and z); a shape goes to the cell of its
    /// centre, whole, so keep shapes shorter than a cell.
    MeshBatch& at(const engine::Vec3& point);
    /// MeshBatch::addBox into the cell of `center`.
    void addBox(const engine::Vec3& center, const engine::Vec3& size, float yawDegrees = 0.0f);
    /// MeshBatch::addCylinder into the cell of `base`.
    void addCylinder(const engine::Vec3& base, float radius, float height, int segments = 12);
    bool empty() const;

    /// An object `name` under `parent` with one child per cell that holds anything, "`name` I,J"
    /// (I along x, J along z, counted from the origin corner), each drawing its cell with
    /// `material`; null when nothing was added. The grid is empty again afterwards.
    engine::GameObject* build(engine::World& world, engine::GameObject* parent, const std::string& name,
                              const std::shared_ptr<engine::Material>& material, bool castShadows = true);

private:
    float m_origin;
    float m_cellSize;
    std::map<std::pair<int, int>, MeshBatch> m_cells;
};

} // namespace scenes
