/*
 * Sorts shapes into one MeshBatch per ground cell and then turns each cell into a child object of
 * one group, emptying the grid so that it can be filled again.
 */
#include "scenes/GridBatch.h"

#include "engine/core/World.h"

#include <cmath>

namespace scenes {

MeshBatch& GridBatch::at(const engine::Vec3& point) {
    // Rounds down rather than towards zero: with origin 0 and cells of 50, x = -10 gives cell -1,
    // where a plain cast would put it in cell 0.
    const int i = static_cast<int>(std::floor((point.x - m_origin) / m_cellSize));
    const int j = static_cast<int>(std::floor((point.z - m_origin) / m_cellSize));
    return m_cells[{i, j}];
}

void GridBatch::addBox(const engine::Vec3& center, const engine::Vec3& size, float yawDegrees) {
    at(center).addBox(center, size, yawDegrees);
}

void GridBatch::addCylinder(const engine::Vec3& base, float radius, float height, int segments) {
    at(base).addCylinder(base, radius, height, segments);
}

// Asks each batch, because at() creates a cell even when nothing is then added to it.
bool GridBatch::empty() const {
    for (const auto& [cell, batch] : m_cells) {
        if (!batch.empty()) {
            return false;
        }
    }
    return true;
}

engine::GameObject* GridBatch::build(engine::World& world, engine::GameObject* parent,
                                     const std::string& name,
                                     const std::shared_ptr<engine::Material>& material, bool castShadows) {
    if (empty()) {
        m_cells.clear();
        return nullptr;
    }
    engine::GameObject* group = world.createObject(name, parent);
    for (auto& [cell, batch] : m_cells) {
        batch.build(world, group, name + " " + std::to_string(cell.first) + "," + std::to_string(cell.second),
                    material, castShadows);
    }
    m_cells.clear();
    return group;
}

} // namespace scenes
