#pragma once
// GPU copies of meshes, made on first draw and refreshed when a mesh's version changes.
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace engine::gl {

/// Vertex arrays for meshes: attribute 0 position, 1 normal, 2 uv (interleaved floats), and an
/// index buffer. Attributes 3..6 are left for the per-instance model matrix the caller binds.
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU copy of `mesh`, uploaded now when missing or stale. Null for a mesh that fails
    /// validation (logged once per version). An upload binds through `state`.
    const Entry* get(const Mesh& mesh, uint64_t frame, GlState& state);
    /// Frees copies not drawn for `frames` frames (meshes of an unloaded scene).
    void evictUnused(uint64_t frame, uint64_t frames);

private:
    std::unordered_map<uint64_t, Entry> m_entries;
    std::unordered_map<uint64_t, uint64_t> m_rejected; ///< mesh id -> version that failed validation
};

} // namespace engine::gl
