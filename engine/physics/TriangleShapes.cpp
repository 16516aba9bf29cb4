/*
 * Builds static Bullet triangle meshes; the box builder makes eight corners and passes them to the
 * general mesh builder. Bullet keeps pointers to the vertex and index arrays instead of copying
 * them, so the arrays travel with the shape and must outlive it.
 */
#include "engine/physics/TriangleShapes.h"

#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

/// A static triangle mesh shape points into these arrays; they live as long as the shape.
struct TriangleData {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

} // namespace

ColliderShape makeTriangleMeshShape(std::vector<Vec3> vertices, const std::vector<uint32_t>& indices) {
    auto data = std::make_shared<TriangleData>();
    // Both arrays must be complete before their addresses are taken below; resizing one later
    // could leave Bullet with a dangling pointer.
    data->vertices = std::move(vertices);
    data->indices.assign(indices.begin(), indices.end());
    btIndexedMesh part;
    // Integer division drops an incomplete last triangle: 7 indices give 2 triangles.
    part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = static_cast<int>(data->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(Vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array.addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the bounding tree at once, so the mesh part has to be added first.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&data->array, true);
    return {.keepAlive = std::move(data), .shape = std::move(shape)};
}

ColliderShape makeTriangleBoxShape(const Vec3& h) {
    std::vector<Vec3> v;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number select +x, +y and +z: corner 5 is (h.x, -h.y, h.z).
        // The index table relies on this numbering.
        v.emplace_back((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z);
    }
    // Two triangles per face, wound outwards.
    const std::vector<uint32_t> idx = {
        0, 4, 6, 0, 6, 2, // -x
        1, 3, 7, 1, 7, 5, // +x
        0, 1, 5, 0, 5, 4, // -y
        2, 6, 7, 2, 7, 3, // +y
        0, 2, 3, 0, 3, 1, // -z
        4, 5, 7, 4, 7, 6, // +z
    };
    return makeTriangleMeshShape(std::move(v), idx);
}

} // namespace engine
