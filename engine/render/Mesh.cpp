/*
 * Builds, merges and checks indexed triangle geometry on the CPU. box, cylinder and wedge lay down
 * faces through addQuad and addTriangle, which give every face its own vertices and settle the
 * winding from the normal, while plane writes a grid of shared vertices directly. append copies a
 * transformed mesh in, and closeSubMesh then turns the indices gathered since the previous call
 * into one material slot. None of these raise the version, so later edits need markChanged() too.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace engine {

uint64_t Mesh::nextId() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

size_t Mesh::subMeshCount() const {
    if (!subMeshes.empty()) {
        return subMeshes.size();
    }
    return indices.empty() ? 0 : 1;
}

Mesh::SubMesh Mesh::subMesh(size_t i) const {
    if (subMeshes.empty()) {
        return {0, static_cast<uint32_t>(indices.size())};
    }
    // An index past the last sub-mesh gives an empty run instead of reading outside the array.
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

Vec3 Mesh::boundsMin() const {
    if (vertices.empty()) {
        return Vec3(0.0f);
    }
    // Seeded from a real vertex: starting at zero would stretch the box to the origin for a mesh
    // lying wholly to one side of it.
    Vec3 lo = vertices.front();
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
    }
    return lo;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) {
        return Vec3(0.0f);
    }
    Vec3 hi = vertices.front();
    for (const Vec3& v : vertices) {
        hi = glm::max(hi, v);
    }
    return hi;
}

float Mesh::boundingRadius() const {
    const Vec3 centre = (boundsMin() + boundsMax()) * 0.5f;
    // Compares squared distances and takes a single root at the end; an empty mesh gives 0.
    float r2 = 0.0f;
    for (const Vec3& v : vertices) {
        const Vec3 d = v - centre;
        r2 = std::max(r2, glm::dot(d, d));
    }
    return std::sqrt(r2);
}

bool Mesh::validate() const {
    auto fail = [this](const char* what) {
        log().warn("mesh '{}': {}", name, what);
        return false;
    };
    if (normals.size() != vertices.size()) {
        return fail("normal count differs from vertex count");
    }
    if (!uvs.empty() && uvs.size() != vertices.size()) {
        return fail("uv count differs from vertex count");
    }
    if (indices.size() % 3 != 0) {
        return fail("index count is not whole triangles");
    }
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            return fail("index past the last vertex");
        }
    }
    for (const SubMesh& s : subMeshes) {
        // Widening to size_t before adding keeps two large 32-bit values from wrapping round to a
        // small sum that would pass, where size_t is 64 bits.
        if (s.indexCount % 3 != 0 || size_t(s.firstIndex) + s.indexCount > indices.size()) {
            return fail("sub-mesh outside the index list");
        }
    }
    return true;
}

void Mesh::append(const Mesh& other, const Mat4& m) {
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: doubling y turns the
    // direction (0, 1, 1) into (0, 0.5, 1) before normalising. The matrix must be invertible, so
    // no axis may be scaled to zero.
    const glm::mat3 rot = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vec3(m * Vec4(other.vertices[i], 1.0f)));
        normals.push_back(glm::normalize(rot * other.normals[i]));
        // Absent uvs are padded with zeros so that this list grows by one for each vertex added.
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
    }
    // A mirroring transform turns every triangle inside out: swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
}

void Mesh::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const Vec3 n = glm::normalize(normal);
    for (const Vec3& p : {a, b, c}) {
        vertices.push_back(p);
        normals.push_back(n);
    }
    // Planar uvs from the two axes the face lies along: good enough for tiling ground and props.
    const Vec3 an = glm::abs(n);
    // The largest part of the normal picks the plane, ties going to Y and then X, so a 45 degree
    // slope rising along Z maps by x and z. The uvs are object-space positions, not a 0..1 range.
    for (const Vec3& p : {a, b, c}) {
        uvs.push_back(an.y >= an.x && an.y >= an.z ? Vec2(p.x, p.z)
                                                   : (an.x >= an.z ? Vec2(p.z, p.y) : Vec2(p.x, p.y)));
    }
    // A negative dot product means the corners wind away from the normal, and swapping the last
    // two turns the face round. For (0,0,0), (1,0,0), (0,0,1) facing +Y the cross product is
    // (0,-1,0), so the order becomes base, base + 2, base + 1.
    const bool outward = glm::dot(glm::cross(b - a, c - a), n) >= 0.0f;
    indices.insert(indices.end(), {base, outward ? base + 1 : base + 2, outward ? base + 2 : base + 1});
}

void Mesh::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const Vec3 n = glm::normalize(normal);
    const Vec3 an = glm::abs(n);
    for (const Vec3& p : {a, b, c, d}) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(an.y >= an.x && an.y >= an.z ? Vec2(p.x, p.z)
                                                   : (an.x >= an.z ? Vec2(p.z, p.y) : Vec2(p.x, p.y)));
    }
    // Only a, b and c decide the winding, and both triangles share the a-c diagonal, so the
    // corners must go round a flat convex quad. Just the indices change: the vertices stay in the
    // order a, b, c, d, which cylinder relies on.
    if (glm::dot(glm::cross(b - a, c - a), n) >= 0.0f) {
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

void Mesh::closeSubMesh() {
    uint32_t start = 0;
    if (!subMeshes.empty()) {
        // Each run starts where the last one ended, which leaves no gaps. Two boxes closed in turn
        // give {0, 36} and {36, 36}; closing again with nothing added still takes up a slot, with
        // a count of 0.
        start = subMeshes.back().firstIndex + subMeshes.back().indexCount;
    }
    const auto end = static_cast<uint32_t>(indices.size());
    subMeshes.push_back({start, end - start});
}

std::shared_ptr<Mesh> Mesh::box(const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    const Vec3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
    // Each face as its four corners around the edge, plus its outward normal.
    mesh->addQuad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), kRight);
    mesh->addQuad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), -kRight);
    mesh->addQuad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), kUp);
    mesh->addQuad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), -kUp);
    mesh->addQuad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), kForward);
    mesh->addQuad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), -kForward);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    // With two segments the opposite rim points would cancel in the side normal below, leaving
    // nothing to normalise.
    segments = std::max(3, segments);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    const float h = height * 0.5f;
    auto ring = [&](int i) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
        return Vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    };
    // The sides go in before the caps because the smoothing loop at the end expects them from
    // vertex 0.
    for (int i = 0; i < segments; ++i) {
        const Vec3 p0 = ring(i);
        const Vec3 p1 = ring(i + 1);
        // The sum of two neighbouring rim points aims at the middle of the segment. This flat
        // normal settles winding and uvs, then is replaced below.
        const Vec3 n = glm::normalize(ring(i) + ring(i + 1));
        mesh->addQuad(p0 + Vec3(0, -h, 0), p1 + Vec3(0, -h, 0), p1 + Vec3(0, h, 0), p0 + Vec3(0, h, 0), n);
    }
    for (int i = 0; i < segments; ++i) {
        mesh->addTriangle(Vec3(0, h, 0), ring(i) + Vec3(0, h, 0), ring(i + 1) + Vec3(0, h, 0), kUp);
        mesh->addTriangle(Vec3(0, -h, 0), ring(i + 1) + Vec3(0, -h, 0), ring(i) + Vec3(0, -h, 0), -kUp);
    }
    // Sides share smooth normals across each segment edge so a wheel reads round, not faceted.
    for (int i = 0; i < segments; ++i) {
        // Side quad i owns vertices 4i to 4i + 3, ordered p0 low, p1 low, p1 high, p0 high, hence
        // n0 on the outer pair and n1 on the inner.
        const auto v = static_cast<size_t>(i) * 4;
        const Vec3 n0 = glm::normalize(ring(i));
        const Vec3 n1 = glm::normalize(ring(i + 1));
        mesh->normals[v] = n0;
        mesh->normals[v + 1] = n1;
        mesh->normals[v + 2] = n1;
        mesh->normals[v + 3] = n0;
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::wedge(const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Wedge";
    const float x = size.x * 0.5f;
    const float z = size.z * 0.5f;
    const float y = size.y;
    // There is no back face, as the slope meets the floor at -z.
    mesh->addQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, -kUp);
    mesh->addQuad({-x, 0, z}, {x, 0, z}, {x, y, z}, {-x, y, z}, kForward);
    // Perpendicular to the slope's run (0, size.y, size.z): for a height of 1 and depth of 2, (0,
    // 2, -1) dot (0, 1, 2) is 0.
    const Vec3 slope = glm::normalize(Vec3(0.0f, size.z, -size.y));
    mesh->addQuad({-x, 0, -z}, {-x, y, z}, {x, y, z}, {x, 0, -z}, slope);
    mesh->addTriangle({x, 0, -z}, {x, y, z}, {x, 0, z}, kRight);
    mesh->addTriangle({-x, 0, -z}, {-x, 0, z}, {-x, y, z}, -kRight);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::plane(const Vec2& size, int divisions, float uvTile) {
    divisions = std::max(1, divisions);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    const Vec2 cell = size / float(divisions);
    const Vec2 origin = -size * 0.5f;
    for (int j = 0; j <= divisions; ++j) {
        for (int i = 0; i <= divisions; ++i) {
            const Vec2 p = origin + cell * Vec2(float(i), float(j));
            mesh->vertices.emplace_back(p.x, 0.0f, p.y);
            mesh->normals.push_back(kUp);
            // A positive uvTile measures from the centre, so 10 m at a tile of 2 runs from -2.5 to
            // 2.5; otherwise the uvs span 0..1 once.
            mesh->uvs.push_back(uvTile > 0.0f ? p / uvTile : Vec2(float(i), float(j)) / float(divisions));
        }
    }
    // A row has one more vertex than cells. With 2 divisions, cell (1, 1) starts at vertex 4 and
    // uses 4, 5, 7 and 8.
    const auto row = static_cast<uint32_t>(divisions + 1);
    for (uint32_t j = 0; j < uint32_t(divisions); ++j) {
        for (uint32_t i = 0; i < uint32_t(divisions); ++i) {
            const uint32_t a = j * row + i;
            // cross((a+row) - a, (a+1) - a) = (+Z) x (+X) = +Y: facing up.
            mesh->indices.insert(mesh->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    return mesh;
}

} // namespace engine
