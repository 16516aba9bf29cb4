#pragma once
// Draws the 3D world through one camera: shadows, surfaces batched by mesh and material, sky,
// particles, trails, and the full-screen effects pass.
#include "engine/core/Math.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
class Camera;
class Material;
class Mesh;
} // namespace engine

namespace engine::gl {

/// Counts from the last drawn frame (for the frame-time report, the benchmarks and the log).
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0; ///< triangles submitted, every pass and instance counted
    int instances = 0;     ///< mesh pieces drawn (after culling)
    int culled = 0;        ///< mesh pieces outside the view or beyond the fog
    int particles = 0;
    int trailPoints = 0;
    StateChanges binds;      ///< program, vertex array and texture binds sent to the driver
    int shadowPasses = 0;    ///< the sun's shadow map drawn (0 or 1)
    int mainPasses = 0;      ///< the 3D view drawn (0 or 1)
    int postPasses = 0;      ///< the full-screen pass: effects, or the scaled view up to the window
    int uiPasses = 0;        ///< the interface drawn over the view (0 or 1)
    glm::ivec2 sceneSize{0}; ///< resolution of the 3D view
    // Times of the frame's drawing, milliseconds; filled only while Renderer::setTimed is on.
    double submitMs = 0.0; ///< CPU time building and sending the frame's GL commands
    double finishMs = 0.0; ///< waiting in glFinish for the driver to draw them
    double swapMs = 0.0;   ///< showing the frame (Window::swap)
};

/// The 3D part of a frame. Needs a current GL 3.3 context for its whole life.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders; false (logged) when the driver refuses one. `state` is the context's
    /// binding cache, shared with the interface painter; it must outlive this renderer.
    bool init(GlState& state);
    /// Draws `world` as `camera` sees it into the window's framebuffer of `target` pixels. A null
    /// camera clears to dark grey.
    void draw(World& world, Camera* camera, glm::ivec2 target, RenderStats& stats);

private:
    struct Item {
        const Mesh* mesh;
        uint32_t subMesh;
        const Material* material;
        Mat4 model;
        float distance; ///< from the camera, for sorting transparent pieces
    };
    struct Bounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
        uint64_t version = 0;
    };
    struct Target {
        GLuint fbo = 0;
        GLuint color = 0;
        GLuint depth = 0;
        glm::ivec2 size{0};
    };

    const Bounds& boundsOf(const Mesh& mesh);
    void drawBatches(std::vector<Item>& items, GLuint instanceBuffer, GlShader& shader, bool materials,
                     RenderStats& stats);
    void setMaterial(const Material& m);
    void ensureTarget(glm::ivec2 size);
    void ensureShadowMap(int resolution);
    void drawEffects(World& world, const Mat4& viewProj, const Vec3& camPos, const Vec3& camRight,
                     const Vec3& camUp, RenderStats& stats);

    GlState* m_state = nullptr;
    GlShader m_surface;
    GlShader m_shadow;
    GlShader m_sky;
    GlShader m_effect;
    GlShader m_post;
    GlMeshCache m_meshes;
    GLuint m_emptyVao = 0;
    GLuint m_instances = 0;
    GLuint m_shadowInstances = 0;
    GLuint m_effectVao = 0;
    GLuint m_effectVertices = 0;
    GLuint m_effectIndices = 0;
    Target m_target;
    GLuint m_shadowFbo = 0;
    GLuint m_shadowTexture = 0;
    int m_shadowResolution = 0;
    uint64_t m_frame = 0;
    std::unordered_map<uint64_t, Bounds> m_bounds;
    std::vector<Item> m_opaque;
    std::vector<Item> m_transparent;
    std::vector<Item> m_casters;
    std::vector<Mat4> m_matrices;
    std::vector<float> m_effectData;
    std::vector<uint32_t> m_effectIndexData;
};

} // namespace engine::gl
