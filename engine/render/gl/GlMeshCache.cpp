/*
 * Uploads meshes to the GPU on demand and hands back their vertex array and buffers, keyed by mesh
 * id. get() compares versions to choose between reuse, refusal and a new upload, and stamps the
 * entry with the frame. evictUnused() later frees entries by that stamp. Both need the GL context
 * current.
 */
#include "engine/render/gl/GlMeshCache.h"

#include "engine/platform/Window.h"
#include <vector>

namespace engine::gl {

GlMeshCache::~GlMeshCache() {
    if (!Window::glContextAlive()) {
        return; // the context took every GL object with it
    }
    for (auto& [id, e] : m_entries) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vertexBuffer);
        glDeleteBuffers(1, &e.indexBuffer);
    }
}

const GlMeshCache::Entry* GlMeshCache::get(const Mesh& mesh, uint64_t frame, GlState& state) {
    auto it = m_entries.find(mesh.id());
    if (it != m_entries.end() && it->second.version == mesh.version()) {
        it->second.lastUsedFrame = frame;
        return &it->second;
    }
    // A mesh that failed is not validated again until its version changes.
    if (auto r = m_rejected.find(mesh.id()); r != m_rejected.end() && r->second == mesh.version()) {
        return nullptr;
    }
    if (!mesh.validate()) {
        m_rejected[mesh.id()] = mesh.version();
        return nullptr;
    }
    Entry& e = m_entries[mesh.id()];
    // A changed mesh keeps its GL names and gets new contents.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vertexBuffer);
        glGenBuffers(1, &e.indexBuffer);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& p = mesh.vertices[i];
        const Vec3& n = mesh.normals[i];
        // A missing uv becomes (0, 0), which keeps eight floats per vertex.
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // The vertex array is bound first because it records the index buffer and the attribute
    // pointers set below.
    state.bindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    e.version = mesh.version();
    e.lastUsedFrame = frame;
    m_rejected.erase(mesh.id());
    return &e;
}

void GlMeshCache::evictUnused(uint64_t frame, uint64_t frames) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // The subtraction is unsigned, so `frame` must not be lower than a stored stamp. With a
        // limit of 600, at frame 1200 a mesh last used at 599 goes (601 > 600) and one used at 600
        // stays.
        if (frame - it->second.lastUsedFrame > frames) {
            // GL unbinds a vertex array that is deleted while bound, so the caller has to call
            // GlState::forget() afterwards.
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
