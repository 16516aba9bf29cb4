/*
 * Checks that triangle indices form whole triples within the vertex list; no indices pass.
 */
#include "engine/physics/CollisionMesh.h"

namespace engine {

bool CollisionMesh::valid() const {
    if (indices.size() % 3 != 0) {
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            return false;
        }
    }
    return true;
}

} // namespace engine
