#pragma once
// Draws the 3D world through one camera: shadows, surfaces batched by mesh and material, sky,
// particles, trails, and the full-screen effects pass.
#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlPictureCache.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
class Camera;
class Light;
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
        Vec3 centre;              ///< of the bounding sphere, world space
        float radius;             ///< of the bounding sphere, metres
        float distance;           ///< of the centre from the camera, for the drawing order
        bool inShadowBox = false; ///< may lie where the sun's shadow map reaches
    };
    /// The point lights of the frame, nearest first (at most Light::kMaxPointLights).
    struct PointLights {
        int count = 0;
        std::array<Vec4, 8> position{}; ///< xyz, w range
        std::array<Vec3, 8> colour{};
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
    /// Orders opaque pieces for drawing: pieces of one mesh and material stay together (one
    /// instanced draw), and those draws go nearest first, so nearer surfaces hide the farther ones
    /// before they are shaded.
    void sortNearFirst(std::vector<Item>& items);
    /// Draws `items` (pieces of one mesh, sub-mesh and material next to each other are one
    /// instanced draw) with the program in use. `upload`: write their model matrices into
    /// `instanceBuffer` first (false: the buffer holds them from an earlier pass over the same
    /// items). `surfaces`: the surface program, which gets each draw's material and the point
    /// lights that reach its pieces.
    void drawBatches(const std::vector<Item>& items, GLuint instanceBuffer, bool upload, bool surfaces,
                     RenderStats& stats);
    /// Which of the frame's point lights reach one of `items[first, last)`, by bit.
    uint32_t lightsReaching(const std::vector<Item>& items, size_t first, size_t last) const;
    /// A build of the surface program: the frame's uniforms, and what it was last given.
    struct SurfaceVariant {
        GlShader shader;
        bool tried = false; ///< build attempted
        bool ok = false;    ///< and it compiled
        uint64_t frame = 0; ///< the frame whose uniforms it has
        const Material* material = nullptr;
        uint32_t lights = 0xffffffffu; ///< which of the frame's point lights it has, by bit
    };
    /// The surface program for a material that is `unlit` (or lit), draws `grid` lines, shows a
    /// picture (`textured`), and is built for `slots` point lights (lampSlots), under this frame's
    /// shadows and fog; built on first use, in use and given the frame's uniforms on return. Null
    /// when it does not compile (logged).
    SurfaceVariant* useSurface(bool unlit, bool grid, bool textured, int slots, bool shadowed);
    /// The lamps a surface program is built for when `lamps` of a frame's `most` reach it: the
    /// next of 0, 1, 2, 4 and 8, but never more than `most`.
    static int lampSlots(int lamps, int most);
    /// The values every surface program gets once a frame.
    struct FrameUniforms {
        Mat4 viewProj{1.0f};
        Vec3 sunDir{0.0f, -1.0f, 0.0f};
        Vec3 sunColor{0.0f};
        Vec3 ambient{0.0f};
        Vec3 camPos{0.0f};
        Vec4 fog{0.0f};
        Mat4 shadowMatrix{1.0f};
        float shadowTexel = 0.0f;
        bool shadows = false;
        bool fogOn = false;
        bool simple = false; ///< the low levels' shading
    };
    void setMaterial(GlShader& s, const Material& m);
    void ensureTarget(glm::ivec2 size);
    void ensureShadowMap(int resolution);
    void drawEffects(World& world, const Mat4& viewProj, const Vec3& camPos, const Vec3& camRight,
                     const Vec3& camUp, RenderStats& stats);

    GlState* m_state = nullptr;
    std::array<SurfaceVariant, 128 * (Light::kMaxPointLights + 1)> m_surfaces; ///< by lamps too, 0 to 8
    FrameUniforms m_frameUniforms;
    GlShader m_shadow;
    GlShader m_depth;
    GlShader m_sky;
    GlShader m_effect;
    GlShader m_post;
    GlShader m_upscale;
    GlMeshCache m_meshes;
    GlPictureCache m_pictures;
    GLuint m_emptyVao = 0;
    GLuint m_instances = 0;
    GLuint m_shadowInstances = 0;
    GLuint m_transparentInstances = 0;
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
    std::vector<Light*> m_points;
    PointLights m_lights;
    std::vector<Mat4> m_matrices;
    struct Run {
        size_t first;
        size_t last;
        float nearest;
    };
    std::vector<Run> m_runs;
    std::vector<Item> m_sorted;
    struct EffectRange {
        size_t first;
        size_t count;
        bool additive;
        int shape;
    };
    std::vector<EffectRange> m_ranges;
    std::vector<float> m_effectData;
    std::vector<uint32_t> m_effectIndexData;
};

} // namespace engine::gl
