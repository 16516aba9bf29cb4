/*
 * Draws one frame of the 3D world. draw() collects lights and mesh pieces, culls and sorts them,
 * then renders the sun's shadow map, the opaque surfaces, the sky, the transparent surfaces, and
 * the particles and trails; a last pass brings an offscreen picture to the window. Pieces that
 * share mesh and material go out as one instanced draw in drawBatches(), which gets from
 * useSurface() a shader built for just the features needed. init() must have succeeded before a
 * camera is drawn. draw() has to fill m_frameUniforms and m_lights before the colour passes, which
 * read them.
 */
#include "engine/render/gl/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Picture.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/ShaderSources.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace engine::gl {
namespace {

constexpr float kShadowRadius = 30.0f; ///< metres of ground around the view's focus that get shadows
// The focus lies 120 m deep, so the range of 1 to 260 m holds casters up to 119 m towards the sun
// and 140 m beyond the focus.
constexpr float kShadowEye = 120.0f;   ///< the sun's eye, metres back from the focus along its light
constexpr float kShadowNear = 1.0f;    ///< depth range of the shadow map from that eye, metres
constexpr float kShadowFar = 260.0f;
constexpr float kNormalOffset = 0.06f; ///< a receiver looks up its shadow this far off its surface
// Stands in for a sub-mesh index on shadow casters: drawBatches() then draws the mesh's whole
// index list in one call.
constexpr uint32_t kWholeMesh = 0xffffffffu;
/// Share of the post shader's full colour split that a chromatic aberration of intensity 1 gets:
/// a few pixels of fringe at the screen's corners, the way a lens shows it, and none in the middle.
/// At the full split the picture reads as broken (the boost sets intensity 1).
constexpr float kFringeStrength = 0.15f;
constexpr int kPictureUnit = 2; ///< texture unit of a material's picture (1 is the shadow map)

using Planes = std::array<Vec4, 6>;

// Takes the six clip planes from the rows of a view-projection matrix. A point is inside when -w
// <= x <= w in clip space, so row 3 plus row 0 gives the left plane and row 3 minus row 0 the
// right; y and z work alike. The normals point inwards.
Planes frustumPlanes(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Planes p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
             row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Dividing by the normal's length makes a plane's dot product a distance in metres, which
    // sphereVisible() compares with a radius.
    for (Vec4& v : p) {
        v /= glm::length(Vec3(v));
    }
    return p;
}

// Rejects a sphere once it lies wholly behind one plane: with radius 2, a centre 1.5 m behind is
// kept and one 2.5 m behind is dropped. A sphere just outside a corner can pass, which costs a
// draw but loses nothing.
bool sphereVisible(const Planes& planes, const Vec3& c, float r) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), c) + p.w < -r) {
            return false;
        }
    }
    return true;
}

// The longest of the three axis columns: a rotation with scale (1, 3, 2) gives 3. A bounding
// radius multiplied by it still encloses the stretched mesh. Squares are compared so that one root
// is enough.
float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

void setVec3(GlShader& s, const char* name, const Vec3& v) {
    glUniform3f(s.uniform(name), v.x, v.y, v.z);
}
void setVec4(GlShader& s, const char* name, const Vec4& v) {
    glUniform4f(s.uniform(name), v.x, v.y, v.z, v.w);
}
void setMat4(GlShader& s, const char* name, const Mat4& m) {
    // GLM stores matrices by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(s.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace

SceneRenderer::~SceneRenderer() {
    if (!Window::glContextAlive()) {
        return; // the context took every GL object with it
    }
    // GL ignores the name 0 in these calls, so unlike the objects below these need no test.
    const GLuint buffers[] = {m_instances, m_shadowInstances, m_transparentInstances, m_effectVertices,
                              m_effectIndices};
    glDeleteBuffers(5, buffers);
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteVertexArrays(1, &m_effectVao);
    // ensureTarget() creates the three objects together, so testing one of them is enough.
    if (m_target.fbo) {
        glDeleteFramebuffers(1, &m_target.fbo);
        glDeleteTextures(1, &m_target.color);
        glDeleteRenderbuffers(1, &m_target.depth);
    }
    if (m_shadowFbo) {
        glDeleteFramebuffers(1, &m_shadowFbo);
        glDeleteTextures(1, &m_shadowTexture);
    }
}

bool SceneRenderer::init(GlState& state) {
    using namespace shaders;
    // The pointer is kept for later frames, so `state` has to outlive this renderer.
    m_state = &state;
    // The fullest build (shadows, fog, every lamp) checks that the driver takes the surface text.
    m_frameUniforms.shadows = true;
    m_frameUniforms.fogOn = true;
    // The chain stops at the first program that fails, before any buffer is generated. draw()
    // overwrites the two flags set above, and raises m_frame so that this variant gets its
    // uniforms again.
    if (useSurface(false, true, true, Light::kMaxPointLights, true) == nullptr ||
        !m_shadow.build("shadow", kShadowVertex, kShadowFragment) ||
        !m_depth.build("depth", kDepthVertex, kShadowFragment) ||
        !m_sky.build("sky", kSkyVertex, kSkyFragment) ||
        !m_effect.build("effect", kEffectVertex, kEffectFragment) ||
        !m_post.build("post", kPostVertex, kPostFragment) ||
        !m_upscale.build("upscale", kPostVertex, kUpscaleFragment)) {
        return false;
    }
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instances);
    glGenBuffers(1, &m_shadowInstances);
    glGenBuffers(1, &m_transparentInstances);
    glGenVertexArrays(1, &m_effectVao);
    glGenBuffers(1, &m_effectVertices);
    glGenBuffers(1, &m_effectIndices);
    glBindVertexArray(m_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_effectVertices);
    // The vertex array remembers this index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_effectIndices);
    // 36 bytes per vertex: position at byte 0, uv at 12, colour at 20. The vertices written in
    // drawEffects() and its divisions by 9 depend on this layout.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    // glUniform acts on the program in use. The unit of uScene stays 0, where draw() binds the
    // offscreen colour, so setting it once is enough.
    m_post.use();
    glUniform1i(m_post.uniform("uScene"), 0);
    m_upscale.use();
    glUniform1i(m_upscale.uniform("uScene"), 0);
    // The binds above went straight to GL, so the tracked bindings no longer match.
    m_state->forget();
    return true;
}

// Caches a mesh's bounding sphere in its own space and computes it again when the version changes.
// The centre is the middle of the box: corners (0, 0, 0) and (4, 2, 6) give (2, 1, 3).
const SceneRenderer::Bounds& SceneRenderer::boundsOf(const Mesh& mesh) {
    Bounds& b = m_bounds[mesh.id()];
    if (b.version != mesh.version()) {
        b.centre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
        b.radius = mesh.boundingRadius();
        b.version = mesh.version();
    }
    return b;
}

// Makes the offscreen colour and depth images, or resizes them under the same GL names. It leaves
// the framebuffer bound when it works and untouched when the size already fits, so draw() binds it
// explicitly either way.
void SceneRenderer::ensureTarget(glm::ivec2 size) {
    if (m_target.fbo && m_target.size == size) {
        return;
    }
    if (!m_target.fbo) {
        glGenFramebuffers(1, &m_target.fbo);
        glGenTextures(1, &m_target.color);
        glGenRenderbuffers(1, &m_target.depth);
    }
    m_target.size = size;
    m_state->bindTexture(0, m_target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The image has a single level. GL's default minifying filter expects mipmaps and would make
    // the texture incomplete, so the filter must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps a filtered read at one edge from mixing in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, m_target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log().error("render: the {}x{} scene target is incomplete", size.x, size.y);
    }
}

// Same scheme as ensureTarget(): the names are made once, and the storage is made again when the
// quality level asks for another resolution.
void SceneRenderer::ensureShadowMap(int resolution) {
    if (m_shadowFbo && m_shadowResolution == resolution) {
        return;
    }
    if (!m_shadowFbo) {
        glGenFramebuffers(1, &m_shadowFbo);
        glGenTextures(1, &m_shadowTexture);
    }
    m_shadowResolution = resolution;
    m_state->bindTexture(0, m_shadowTexture);
    // 16 bits: the map's 260 m of depth in steps of 4 mm, far finer than the lookup's bias, at
    // half the memory to clear, fill and read of a 24-bit map.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the outcome of the depth test (1 where the
    // reference is no farther than the stored depth) instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    // Depth only: no colour is written or read.
    const GLenum none = GL_NONE;
    // Draw and read buffers belong to the framebuffer object, so they stay set for later frames.
    // Without this, desktop GL may call a framebuffer with no colour image incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log().error("render: the {}² shadow map is incomplete", resolution);
    }
}

// Writes to the program in use, so `s` must be the one useSurface() just selected. Smoothness is
// held to 0..1 and a negative grid spacing counts as 0.
void SceneRenderer::setMaterial(GlShader& s, const Material& m) {
    setVec4(s, "uColor", m.color);
    setVec3(s, "uEmission", Vec3(m.emissionColor));
    glUniform1f(s.uniform("uSmoothness"), std::clamp(m.smoothness, 0.0f, 1.0f));
    glUniform1f(s.uniform("uGridSpacing"), std::max(0.0f, m.gridSpacing));
    setVec4(s, "uGridColor", m.gridColor);
}

// Selects, and on first need builds, the surface program for one combination of features, then
// brings its per-frame uniforms up to date. Returns null when that combination failed to build;
// the caller then skips the draw.
SceneRenderer::SurfaceVariant* SceneRenderer::useSurface(bool unlit, bool grid, bool textured, int slots,
                                                         bool shadowed) {
    const FrameUniforms& f = m_frameUniforms;
    // An unlit surface takes no light, so no shadows or lamps either; nor does a surface wholly
    // outside the shadow map, where the map reads as full sunlight.
    const bool shadows = f.shadows && !unlit && shadowed;
    slots = unlit ? 0 : std::clamp(slots, 0, Light::kMaxPointLights);
    const bool simple = f.simple && !unlit;
    // One bit per feature, with the lamp count above them. A lit surface with grid, shadows, fog
    // and 4 lamps gives 2 + 4 + 16 + (4 << 7) = 534. Features masked out above leave no bits
    // behind, so unlit surfaces do not multiply the programs.
    const size_t key = (unlit ? 1u : 0u) | (grid ? 2u : 0u) | (shadows ? 4u : 0u) | (f.fogOn ? 16u : 0u) |
                       (simple ? 32u : 0u) | (textured ? 64u : 0u) | (size_t(slots) << 7);
    SurfaceVariant& v = m_surfaces[key];
    if (!v.tried) {
        // Set before building, so a combination that fails is compiled and logged once instead of
        // every frame.
        v.tried = true;
        const std::string defines =
            fmt::format("#define UNLIT {}\n#define GRID {}\n#define SHADOWS {}\n#define POINT_LIGHTS {}\n"
                        "#define FOG {}\n#define SIMPLE {}\n#define TEXTURED {}\n",
                        int(unlit), int(grid), int(shadows), slots, int(f.fogOn), int(simple), int(textured));
        const std::string text = defines + shaders::kSurfaceFragment;
        const std::string vertex = defines + shaders::kSurfaceVertex;
        v.ok = v.shader.build(fmt::format("surface {}", key), vertex.c_str(), text.c_str());
        if (v.ok) {
            // The program has to be in use for glUniform1i. Sampler units do not change
            // afterwards, so they are set here and not per frame.
            m_state->useProgram(v.shader.program());
            glUniform1i(v.shader.uniform("uShadowMap"), 1);
            glUniform1i(v.shader.uniform("uTexture"), kPictureUnit);
        }
    }
    if (!v.ok) {
        return nullptr;
    }
    m_state->useProgram(v.shader.program());
    // Uniform values stay in a program, so each program loads the frame's values on its first use
    // in that frame. Anything changed in m_frameUniforms after that would not reach it until the
    // next frame.
    if (v.frame != m_frame) {
        v.frame = m_frame;
        // Clearing these makes the first draw send material and lamps again. The pointer and the
        // mask would look the same even if the colours or lamp positions behind them had changed
        // since the last frame.
        v.material = nullptr;
        v.lights = 0xffffffffu;
        GlShader& s = v.shader;
        setMat4(s, "uViewProj", f.viewProj);
        setVec3(s, "uSunDir", f.sunDir);
        setVec3(s, "uSunColor", f.sunColor);
        setVec3(s, "uAmbient", f.ambient);
        setVec3(s, "uCamPos", f.camPos);
        setVec4(s, "uFog", f.fog);
        setMat4(s, "uShadowMatrix", f.shadowMatrix);
        glUniform1f(s.uniform("uShadowTexel"), f.shadowTexel);
    }
    return &v;
}

// Keeps equal pieces together for instancing while drawing near surfaces first, so the depth test
// can reject more of what lies behind. The first sort groups by material, mesh and sub-mesh,
// nearest first within a group; the second orders whole groups. Group A at 5 and 40 m and group B
// at 12 m come out as A5, A40, B12.
void SceneRenderer::sortNearFirst(std::vector<Item>& items) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.material != b.material) {
            return a.material->id() < b.material->id();
        }
        if (a.mesh != b.mesh) {
            return a.mesh->id() < b.mesh->id();
        }
        if (a.subMesh != b.subMesh) {
            return a.subMesh < b.subMesh;
        }
        return a.distance < b.distance;
    });
    // Each run of one mesh, sub-mesh and material is one draw; order the runs by their nearest piece.
    m_runs.clear();
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].subMesh == items[i].subMesh &&
               items[j].material == items[i].material) {
            ++j;
        }
        // Distance is the last sort key, so the run's first piece is its nearest. The run covers i
        // up to but not including j.
        m_runs.push_back({i, j, items[i].distance});
        i = j;
    }
    std::stable_sort(m_runs.begin(), m_runs.end(),
                     [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    m_sorted.clear();
    for (const Run& run : m_runs) {
        m_sorted.insert(m_sorted.end(), items.begin() + std::ptrdiff_t(run.first),
                        items.begin() + std::ptrdiff_t(run.last));
    }
    // Swapping keeps the storage of both vectors for the next frame.
    items.swap(m_sorted);
}

int SceneRenderer::lampSlots(int lamps, int most) {
    // A fixed count lets the shader compiler unroll the lamp loop and read each lamp's uniforms
    // directly; a loop bound read from a uniform costs a software rasteriser about a quarter of a
    // Low frame. Rounding up to a power of two, or to the frame's lamps when fewer, keeps it to a
    // few programs per kind of surface.
    most = std::clamp(most, 0, Light::kMaxPointLights);
    lamps = std::min(lamps, most);
    // With `most` at 6, 3 lamps get 4 slots, and 5 lamps round up to 8 and are cut back to 6. No
    // lamps give 0.
    return lamps <= 0 ? 0 : std::min(int(std::bit_ceil(unsigned(lamps))), most);
}

// Returns a mask with bit k set when lamp k reaches at least one piece in first..last-1. The mask
// has 32 bits, so kMaxPointLights must not exceed 32.
uint32_t SceneRenderer::lightsReaching(const std::vector<Item>& items, size_t first, size_t last) const {
    // A light adds nothing beyond its range, so a draw gets only the lights that reach one of its
    // pieces: the same picture, and far pieces skip the lamps altogether.
    uint32_t reaching = 0;
    for (int k = 0; k < m_lights.count; ++k) {
        const Vec4& light = m_lights.position[size_t(k)];
        for (size_t i = first; i < last; ++i) {
            const float reach = items[i].radius + light.w;
            const Vec3 d = items[i].centre - Vec3(light);
            // Squared lengths avoid a root: radius 2 and range 10 reach 12 m, so a lamp 11 m away
            // counts (121 < 144). One piece reached is enough to end the inner loop.
            if (glm::dot(d, d) < reach * reach) {
                reaching |= 1u << k;
                break;
            }
        }
    }
    return reaching;
}

// Draws the items as runs of neighbours with the same mesh and sub-mesh, one instanced call per
// run, so the caller's sort order decides how well they combine. With `surfaces` off, materials
// are ignored and the caller must already have a program in use. With `upload` off, the buffer
// must still hold the matrices of this same list in this same order.
void SceneRenderer::drawBatches(const std::vector<Item>& items, GLuint instanceBuffer, bool upload,
                                bool surfaces, RenderStats& stats) {
    if (items.empty()) {
        return;
    }
    if (upload) {
        // One matrix per item, so an item's index is also its place in the buffer, however the
        // runs are cut.
        m_matrices.clear();
        for (const Item& it : items) {
            m_matrices.push_back(it.model);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_matrices.size() * sizeof(Mat4)), m_matrices.data(),
                     GL_STREAM_DRAW);
    }
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].subMesh == items[i].subMesh &&
               (!surfaces || items[j].material == items[i].material)) {
            ++j;
        }
        const Item& first = items[i];
        // This may upload the mesh and bind other buffers, so it has to come before the vertex
        // array and instance buffer are bound below. Null skips the run.
        const GlMeshCache::Entry* entry = m_meshes.get(*first.mesh, m_frame, *m_state);
        if (entry) {
            if (surfaces) {
                const bool unlit = first.material->shading == Shading::Unlit;
                const uint32_t lights = unlit ? 0u : lightsReaching(items, i, j);
                const int slots = lampSlots(std::popcount(lights), m_lights.count);
                bool shadowed = false;
                // One program draws the whole run, so a single piece in the shadow box is enough
                // to ask for shadows.
                for (size_t k = i; k < j && !shadowed; ++k) {
                    shadowed = items[k].inShadowBox;
                }
                const GLuint picture = m_pictures.get(first.material->texture, kPictureUnit, *m_state);
                SurfaceVariant* v =
                    useSurface(unlit, first.material->gridSpacing > 0.0f, picture != 0, slots, shadowed);
                if (v == nullptr) {
                    // The step at the end of the loop is skipped by `continue`, so the run is
                    // passed here; otherwise the loop would never end.
                    i = j;
                    continue;
                }
                if (picture != 0) {
                    // The picture cache binds a texture when it uploads, not when it already holds
                    // it, so the bind is needed here.
                    m_state->bindTexture(kPictureUnit, picture);
                }
                if (v->material != first.material) {
                    setMaterial(v->shader, *first.material);
                    v->material = first.material;
                }
                // The lamps are sent again when the set differs from the last one this program
                // received in the frame.
                if (lights != 0 && lights != v->lights) {
                    v->lights = lights;
                    std::array<Vec4, Light::kMaxPointLights> position{};
                    std::array<Vec3, Light::kMaxPointLights> colour{};
                    int n = 0;
                    // Packs the reaching lamps into the first slots: mask 101 puts lamp 0 in slot
                    // 0 and lamp 2 in slot 1. lampSlots() gave at least as many slots as there are
                    // bits, so they all fit.
                    for (int k = 0; k < m_lights.count; ++k) {
                        if (lights & (1u << k)) {
                            // The shader takes the reciprocal of the range: a product per pixel.
                            const Vec4& at = m_lights.position[size_t(k)];
                            position[size_t(n)] = Vec4(Vec3(at), 1.0f / std::max(at.w, 0.001f));
                            colour[size_t(n)] = m_lights.colour[size_t(k)];
                            ++n;
                        }
                    }
                    // The program's spare lamps are black: they add nothing.
                    glUniform4fv(v->shader.uniform("uPointPos"), slots, glm::value_ptr(position[0]));
                    glUniform3fv(v->shader.uniform("uPointColor"), slots, glm::value_ptr(colour[0]));
                }
            }
            m_state->bindVertexArray(entry->vao);
            // Attribute pointers capture the buffer bound at the time of the call, and an upload
            // in m_meshes.get() may have bound another.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // A matrix attribute takes four locations, one per column, here 3 to 6. The byte
            // offset starts at the run's first matrix: i = 10, k = 2 gives 640 + 32 = 672. GL 3.3
            // has no draw call with a first instance, so the pointers are moved for each run.
            for (GLuint k = 0; k < 4; ++k) {
                glEnableVertexAttribArray(3 + k);
                glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<void*>(i * sizeof(Mat4) + k * sizeof(Vec4)));
                // Steps to the next matrix once per instance instead of once per vertex.
                glVertexAttribDivisor(3 + k, 1);
            }
            const Mesh::SubMesh sub =
                first.subMesh == kWholeMesh
                    ? Mesh::SubMesh{0, static_cast<uint32_t>(first.mesh->indices.size())}
                    : first.mesh->subMesh(first.subMesh);
            // The start is a byte offset into the index buffer, hence the factor of 4 from
            // sizeof(uint32_t).
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(size_t(sub.firstIndex) * sizeof(uint32_t)),
                                    GLsizei(j - i));
            ++stats.drawCalls;
            stats.instances += int(j - i);
            // A sub-mesh of 36 indices drawn 10 times counts as 120 triangles.
            stats.triangles += int64_t(sub.indexCount / 3) * int64_t(j - i);
        }
        i = j;
    }
}

void SceneRenderer::draw(World& world, Camera* camera, glm::ivec2 target, RenderStats& stats) {
    // Raised before anything is drawn: useSurface() compares against it to see which programs
    // still need this frame's uniforms.
    ++m_frame;
    stats = {};
    // A size of 0 would also break the aspect ratio below. Without a camera the window is just
    // cleared, and the counts stay at zero.
    if (!camera || target.x <= 0 || target.y <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, std::max(target.x, 1), std::max(target.y, 1));
        glClearColor(0.08f, 0.08f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const QualityLevel& quality = QualitySettings::current();

    // ---- effects of the active post-processing volume ----
    float vignette = 0.0f;
    // These starting values mean no effect, and hold when no volume is active or its profile lacks
    // the entry.
    float vignetteSmooth = 0.4f;
    float chroma = 0.0f;
    float distortion = 0.0f;
    float distortionScale = 1.0f;
    float occlusion = 0.0f;
    if (PostProcessVolume* volume = PostProcessVolume::active(world)) {
        const PostProcessProfile& p = *volume->profile;
        const float w = std::clamp(volume->weight, 0.0f, 1.0f);
        if (p.vignette) {
            vignette = std::clamp(p.vignette->intensity, 0.0f, 1.0f) * w;
            vignetteSmooth = p.vignette->smoothness;
        }
        if (p.chromaticAberration) {
            chroma = std::clamp(p.chromaticAberration->intensity, 0.0f, 1.0f) * w;
        }
        if (p.lensDistortion) {
            // Maps -100..100 to -1..1 before weighting: -50 at weight 0.5 gives -0.25. The scale
            // on the next line is taken without the weight.
            distortion = std::clamp(p.lensDistortion->intensity, -100.0f, 100.0f) / 100.0f * w;
            distortionScale = p.lensDistortion->scale;
        }
        if (p.ambientOcclusion) {
            // Occlusion has no full-screen pass and so is left out of `post`. It dims the ambient
            // light below, by 48% at the limit of 4.
            occlusion = std::clamp(p.ambientOcclusion->intensity, 0.0f, 4.0f) * w;
        }
    }
    const bool post =
        quality.postProcessing && (vignette > 0.001f || chroma > 0.001f || std::abs(distortion) > 0.001f ||
                                   std::abs(distortionScale - 1.0f) > 0.001f);
    const float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
    // A 1920x1080 window at scale 0.5 gives 960x540. The lower bound of one pixel keeps a tiny
    // window from rounding to an empty target.
    const glm::ivec2 sceneSize = glm::max(glm::ivec2(1), glm::ivec2(glm::round(Vec2(target) * scale)));
    const bool offscreen = post || sceneSize != target;
    stats.sceneSize = sceneSize;

    // ---- camera ----
    const float aspect = float(target.x) / float(target.y);
    const Mat4 view = camera->viewMatrix();
    // The aspect comes from the window and not from the rounded scene size, so scaling up does not
    // stretch the picture.
    const Mat4 proj = camera->projectionMatrix(aspect);
    const Mat4 viewProj = proj * view;
    const Planes planes = frustumPlanes(viewProj);
    const Vec3 camPos = camera->transform().position();
    const Vec3 camForward = camera->transform().forward();

    // ---- lights ----
    Light* sun = nullptr;
    float sunPower = 0.0f;
    std::vector<Light*>& points = m_points;
    points.clear();
    for (Light* l : world.findObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) {
            continue;
        }
        if (l->type == LightType::Directional) {
            // Picks the directional light that looks brightest, weighting green most and blue
            // least: white at intensity 1 scores 1.0, pure blue at intensity 5 scores 0.55, so the
            // white one is the sun.
            const float power = l->intensity * glm::dot(Vec3(l->color), Vec3(0.3f, 0.59f, 0.11f));
            if (!sun || power > sunPower) {
                sun = l;
                sunPower = power;
            }
        } else if (l->range > 0.0f) {
            points.push_back(l);
        }
    }
    // Without a directional light the direction still has unit length, and the black colour makes
    // it add nothing.
    const Vec3 sunDir = sun ? glm::normalize(sun->transform().forward()) : Vec3(0.0f, -1.0f, 0.0f);
    const Vec3 sunColor = sun ? Vec3(sun->color) * sun->intensity : Vec3(0.0f);
    const bool shadows = quality.shadows && sun && sun->shadows;
    // The focus lies 18 m ahead of the camera, so most of the 30 m radius is spent on what is in
    // front of it.
    const Vec3 shadowCentre = camPos + camForward * (kShadowRadius * 0.6f);

    // ---- the sun's view: a box of ground round the view's focus, seen along the sunlight ----
    Mat4 lightView(1.0f);
    Mat4 lightViewProj(1.0f);
    if (shadows) {
        ensureShadowMap(quality.shadowResolution);
        // lookAt needs an up vector that is not parallel to the view direction. Under a nearly
        // vertical sun kUp would be, so kForward takes its place.
        const Vec3 up = std::abs(sunDir.y) > 0.99f ? kForward : kUp;
        lightView = glm::lookAtLH(shadowCentre - sunDir * kShadowEye, shadowCentre, up);
        Mat4 lightProj = glm::orthoLH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius,
                                         kShadowNear, kShadowFar);
        // Snap to whole texels so the shadow edges do not crawl as the camera moves.
        Vec4 origin = lightProj * lightView * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        // The world origin is projected and expressed in texels, and the whole projection is then
        // shifted to bring it onto a whole texel. With a 2048 map `half` is 1024, so an origin at
        // 100.3 texels shifts by -0.3 / 1024.
        const float half = float(m_shadowResolution) * 0.5f;
        const Vec2 texel = Vec2(origin) * half;
        const Vec2 offset = (glm::round(texel) - texel) / half;
        // w stays 1 in an orthographic projection, so adding to the translation column moves all
        // points by the same amount.
        lightProj[3][0] += offset.x;
        lightProj[3][1] += offset.y;
        lightViewProj = lightProj * lightView;
    }
    // Whether a sphere can throw a shadow into the box: it overlaps the box seen from the sun. The
    // snap moves the box by under a texel, inside the margin.
    auto inShadowBox = [&](const Vec3& centre, float radius) {
        const Vec3 c = Vec3(lightView * Vec4(centre, 1.0f));
        // A sphere of radius 2 passes while its centre is within 32.5 m of the box's middle on
        // both side axes; 0.5 m of that is the margin.
        const float reach = kShadowRadius + radius + 0.5f;
        return std::abs(c.x) < reach && std::abs(c.y) < reach && c.z > kShadowNear - radius &&
               c.z < kShadowFar + radius;
    };

    // ---- gather visible pieces ----
    m_opaque.clear();
    m_transparent.clear();
    m_casters.clear();
    for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->materials.empty() || r->mesh->indices.empty()) {
            continue;
        }
        const Mesh& mesh = *r->mesh;
        const Bounds& b = boundsOf(mesh);
        const Mat4 model = r->transform().localToWorld();
        // Moves the bounding sphere into the world: the centre through the full matrix, the radius
        // by the largest scale.
        const Vec3 centre = Vec3(model * Vec4(b.centre, 1.0f));
        const float radius = b.radius * maxScale(model);
        const bool visible = sphereVisible(planes, centre, radius);
        const float distance = glm::distance(centre, camPos);
        // The fields shared by the object's pieces; sub-mesh and material are filled in on the
        // copies below. The shadow test is widened by kNormalOffset because a receiver looks up
        // its shadow slightly off its surface.
        const Item item{&mesh,  0,      nullptr,  model,
                        centre, radius, distance, shadows && inShadowBox(centre, radius + kNormalOffset)};
        bool casts = false;
        for (size_t s = 0; s < mesh.subMeshCount(); ++s) {
            // Sub-meshes beyond the list use its last material: three sub-meshes with two
            // materials take 0, 1, 1.
            const Material* m = r->materials[std::min(s, r->materials.size() - 1)].get();
            if (!m || m->shading == Shading::Sky) {
                continue;
            }
            // Noted before the visibility test, because an object outside the view can still throw
            // its shadow into it.
            casts = casts || m->shading != Shading::Unlit;
            if (!visible) {
                ++stats.culled;
                continue;
            }
            Item piece = item;
            piece.subMesh = static_cast<uint32_t>(s);
            piece.material = m;
            (m->shading == Shading::Transparent ? m_transparent : m_opaque).push_back(piece);
        }
        // The caster is the whole mesh, so a single material that takes light makes all its
        // sub-meshes cast. Its material stays null, which the depth-only call of drawBatches()
        // does not read.
        if (r->castShadows && casts && item.inShadowBox) {
            Item caster = item;
            caster.subMesh = kWholeMesh;
            m_casters.push_back(caster);
        }
    }
    sortNearFirst(m_opaque);
    // Blending depends on order, so the farthest piece comes first. Distance is to the centre of
    // the bounding sphere, and equal pieces are instanced just where they end up side by side.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Order does not change a depth map, so casters are grouped by mesh alone for the fewest
    // draws.
    std::sort(m_casters.begin(), m_casters.end(),
              [](const Item& a, const Item& b) { return a.mesh->id() < b.mesh->id(); });

    // Set afresh each frame because draw() ends with depth testing and face culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The game's frame is left-handed, so the outside of a triangle winds clockwise on screen.
    glFrontFace(GL_CW);

    // ---- sun shadow map ----
    Mat4 shadowMatrix(1.0f);
    if (shadows) {
        // Maps clip space from -1..1 to the 0..1 of texture coordinates and stored depth: the
        // scale acts first, so -1 becomes -0.5 + 0.5 = 0 and 1 becomes 1.
        const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        shadowMatrix = bias * lightViewProj;

        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
        glViewport(0, 0, m_shadowResolution, m_shadowResolution);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Only the faces turned to the sun: the nearest depth of a closed shape is on them, so the
        // map is the same at half the filling.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Pushes the stored depth a little away from the sun, more on slanted faces, so that a lit
        // surface does not shadow itself through rounding.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        m_state->useProgram(m_shadow.program());
        setMat4(m_shadow, "uLightViewProj", lightViewProj);
        drawBatches(m_casters, m_shadowInstances, true, false, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats.shadowPasses;
    }

    // ---- the scene ----
    if (offscreen) {
        ensureTarget(sceneSize);
        glBindFramebuffer(GL_FRAMEBUFFER, m_target.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    const std::shared_ptr<Material> sky = RenderSettings::skybox();
    const bool drawSky = camera->clearFlags == CameraClear::Skybox && sky && sky->shading == Shading::Sky;
    // The horizon colour lies behind the sky pass; without a sky the camera's own colour stays
    // visible.
    const Vec4 clear = drawSky ? sky->skyHorizonColor : camera->backgroundColor;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LESS);

    const bool fog = RenderSettings::fog();
    const Vec4 fogColor = RenderSettings::fogColor();
    const Vec4 fogParams(Vec3(fogColor), RenderSettings::fogDensity());
    ++stats.mainPasses;
    // All these values must be in place before the first drawBatches() call that draws surfaces,
    // since useSurface() loads them into a program once per frame.
    FrameUniforms& f = m_frameUniforms;
    f.viewProj = viewProj;
    f.sunDir = sunDir;
    f.sunColor = sunColor;
    // Ambient occlusion is approximated by dimming the ambient light it would darken in creases.
    f.ambient = Vec3(RenderSettings::ambientLight()) * (1.0f - 0.12f * occlusion);
    f.camPos = camPos;
    f.fogOn = fog;
    f.fog = fogParams;
    f.simple = quality.simpleShading;
    m_pictures.setBlendSizes(!quality.simpleShading, kPictureUnit, *m_state);
    // Ranks lamps by the distance to the edge of their range, so a large far lamp can beat a small
    // near one: 30 m away with range 25 scores 5, 10 m away with range 2 scores 8. Inside a lamp's
    // range the score is negative.
    std::sort(points.begin(), points.end(), [&](Light* a, Light* b) {
        return glm::distance(a->transform().position(), camPos) - a->range <
               glm::distance(b->transform().position(), camPos) - b->range;
    });
    // The frame keeps the best-ranked lamps up to the smaller of the quality level's limit and the
    // shader's.
    m_lights.count = std::min<int>({int(points.size()), quality.pointLights, Light::kMaxPointLights});
    for (int i = 0; i < m_lights.count; ++i) {
        m_lights.position[size_t(i)] =
            Vec4(points[size_t(i)]->transform().position(), points[size_t(i)]->range);
        m_lights.colour[size_t(i)] = Vec3(points[size_t(i)]->color) * points[size_t(i)]->intensity;
    }
    f.shadows = shadows;
    f.shadowMatrix = shadowMatrix;
    // Three quarters of a texel, in the map's 0..1 coordinates.
    f.shadowTexel = shadows ? 0.75f / float(m_shadowResolution) : 0.0f;
    m_state->bindTexture(1, shadows ? m_shadowTexture : 0);
    if (quality.depthPrepass && !m_opaque.empty()) {
        // Depth first, colour after: every pixel is shaded once, by the surface that shows, however
        // many lie behind it (a street of buildings, the ground under the roads).
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        m_state->useProgram(m_depth.program());
        setMat4(m_depth, "uViewProj", viewProj);
        drawBatches(m_opaque, m_instances, true, false, stats);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour pass meets the depths it wrote itself a moment ago, and GL_LESS would reject
        // them all. This relies on the depth and surface programs placing a vertex at the same
        // depth.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // The list has not changed, so the matrices of the depth pass are reused. The runs may be
        // cut differently now that materials count, but offsets go by item index and still match.
        drawBatches(m_opaque, m_instances, false, true, stats);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    } else {
        drawBatches(m_opaque, m_instances, true, true, stats);
    }

    // Drawn after the opaque surfaces, so the depth test can spare the pixels they cover.
    if (drawSky) {
        // The full-screen triangle winds the other way from the world's faces.
        glDisable(GL_CULL_FACE);
        // Lets a fragment at depth 1, the value the clear left, pass where GL_LESS would reject
        // it.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        m_state->useProgram(m_sky.program());
        setMat4(m_sky, "uInvViewProj", glm::inverse(viewProj));
        setVec3(m_sky, "uCamPos", camPos);
        setVec3(m_sky, "uTop", Vec3(sky->skyTopColor));
        setVec3(m_sky, "uHorizon", Vec3(sky->skyHorizonColor));
        setVec3(m_sky, "uGround", Vec3(sky->skyGroundColor));
        setVec3(m_sky, "uSunDir", sunDir);
        setVec3(m_sky, "uSunColor", sunColor);
        glUniform1i(m_sky.uniform("uFogOn"), fog ? 1 : 0);
        setVec4(m_sky, "uFog", fogParams);
        // A core profile needs a vertex array bound even for a draw that reads no attributes.
        m_state->bindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
    }

    if (!m_transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent pieces are tested against the opaque depth but do not write their own, so
        // one does not cut out another drawn later.
        glDepthMask(GL_FALSE);
        drawBatches(m_transparent, m_transparentInstances, true, true, stats);
        // glClear obeys the depth mask, so leaving it off would keep the next frame's depth from
        // being cleared.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // The first two columns of the inverse view matrix are the camera's right and up axes in the
    // world, used to turn particles towards it.
    const Mat4 invView = glm::inverse(view);
    drawEffects(world, viewProj, camPos, Vec3(invView[0]), Vec3(invView[1]), stats);

    // ---- full-screen effects, or the scaled view up to the window ----
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (offscreen) {
        // The offscreen image must stop being the draw target before it is read as a texture
        // below.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The viewport goes back to the window's full size, which is what enlarges a reduced
        // scene.
        glViewport(0, 0, target.x, target.y);
        if (post) {
            m_state->useProgram(m_post.program());
            glUniform1f(m_post.uniform("uAspect"), aspect);
            glUniform1f(m_post.uniform("uVignette"), vignette);
            glUniform1f(m_post.uniform("uVignetteSmooth"), vignetteSmooth);
            glUniform1f(m_post.uniform("uChroma"), chroma * kFringeStrength);
            glUniform1f(m_post.uniform("uDistortion"), distortion);
            glUniform1f(m_post.uniform("uDistortionScale"), distortionScale);
        } else {
            // No effect is on: only the reduced view scaled up, one texture read a pixel.
            m_state->useProgram(m_upscale.program());
        }
        m_state->bindTexture(0, m_target.color);
        m_state->bindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        ++stats.postPasses;
    }
    // The check runs every 600 frames, so an unused mesh is freed between 601 and 1200 frames
    // after its last draw.
    if (m_frame % 600 == 0) {
        m_meshes.evictUnused(m_frame, 600);
        // A freed vertex array's name may come back for a new one.
        m_state->forget();
    }
}

// Builds all particles and trails as triangles on the CPU, in world space, into one vertex and one
// index list. The lists are uploaded once and drawn range by range, a range being a stretch of
// indices with one blend mode and shape. There is no sorting by distance.
void SceneRenderer::drawEffects(World& world, const Mat4& viewProj, const Vec3& camPos, const Vec3& camRight,
                                const Vec3& camUp, RenderStats& stats) {
    m_effectData.clear();
    m_effectIndexData.clear();
    auto vertex = [&](const Vec3& p, float u, float v, const Vec4& c) {
        m_effectData.insert(m_effectData.end(), {p.x, p.y, p.z, u, v, c.x, c.y, c.z, c.w});
    };
    auto quadIndices = [&](uint32_t base) {
        // Two triangles over the corners in order: base 8 gives 8, 9, 10 and 8, 10, 11.
        m_effectIndexData.insert(m_effectIndexData.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    using Range = EffectRange;
    std::vector<Range>& ranges = m_ranges;
    ranges.clear();

    const auto systems = world.findObjectsOfType<ParticleSystem>();
    // Alpha-blended systems are gathered first and additive ones second, so all particles need at
    // most two draws.
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        const size_t first = m_effectIndexData.size();
        for (ParticleSystem* ps : systems) {
            if (!ps->isActiveAndEnabled() || ps->additive != additive || ps->particleCount() == 0) {
                continue;
            }
            const bool local = ps->simulationSpace == SimulationSpace::Local;
            // Particles simulated in local space follow their object and are moved into the world
            // here; the others are already there.
            const Mat4 model = local ? ps->transform().localToWorld() : Mat4(1.0f);
            for (const ParticleSystem::Particle& p : ps->particles()) {
                const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                // Halved because the corners lie half a size from the middle: size 0.4 shrinking
                // to 0 is 0.4 * 0.75 * 0.5 = 0.15 a quarter of the way through its life.
                const float size = p.size * glm::mix(1.0f, ps->endSizeFactor, t) * 0.5f;
                const Vec4 colour = glm::mix(ps->startColor, ps->endColor, t);
                const Vec3 at = local ? Vec3(model * Vec4(p.position, 1.0f)) : p.position;
                // Taken before the four corners are added, so it is the index of the first one.
                const auto base = static_cast<uint32_t>(m_effectData.size() / 9);
                vertex(at - camRight * size - camUp * size, 0, 0, colour);
                vertex(at - camRight * size + camUp * size, 0, 1, colour);
                vertex(at + camRight * size + camUp * size, 1, 1, colour);
                vertex(at + camRight * size - camUp * size, 1, 0, colour);
                quadIndices(base);
                ++stats.particles;
            }
        }
        if (m_effectIndexData.size() > first) {
            ranges.push_back({first, m_effectIndexData.size() - first, additive, 1});
        }
    }
    for (TrailRenderer* tr : world.findObjectsOfType<TrailRenderer>()) {
        const auto& pts = tr->points();
        // One point gives no direction, and the look back to pts[i - 1] below needs a second one.
        if (!tr->isActiveAndEnabled() || pts.size() < 2) {
            continue;
        }
        const size_t first = m_effectIndexData.size();
        const auto base = static_cast<uint32_t>(m_effectData.size() / 9);
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec3 p = pts[i].position;
            const Vec3 along = i + 1 < pts.size() ? pts[i + 1].position - p : p - pts[i - 1].position;
            // At right angles to both the trail and the line to the camera, so the ribbon shows
            // its flat side.
            Vec3 side = glm::cross(along, camPos - p);
            const float len = glm::length(side);
            // The product vanishes when the trail runs straight at the camera or two points
            // coincide; the camera's right axis avoids a division by zero.
            side = len > 1e-6f ? side / len : camRight;
            // Age sets the fade: with a time of 0.6 s, a point 0.15 s old has t = 0.25, so width
            // 0.25 narrowing to 0 is 0.1875 there.
            const float t = std::clamp((tr->now() - pts[i].born) / std::max(tr->time, 0.001f), 0.0f, 1.0f);
            const float w = glm::mix(tr->startWidth, tr->endWidth, t) * 0.5f;
            const Vec4 colour = glm::mix(tr->startColor, tr->endColor, t);
            vertex(p - side * w, t, 0, colour);
            vertex(p + side * w, t, 1, colour);
            if (i + 1 < pts.size()) {
                // Each point adds two vertices, so the third point (i = 2) of a trail with base 0
                // starts at 4 and joins the next by 4, 5, 7 and 4, 7, 6.
                const auto a = base + uint32_t(i) * 2;
                m_effectIndexData.insert(m_effectIndexData.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
        }
        stats.trailPoints += int(pts.size());
        // Each trail gets its own range, since its blend mode can differ from its neighbour's.
        ranges.push_back({first, m_effectIndexData.size() - first, tr->additive, 2});
    }
    if (ranges.empty()) {
        return;
    }
    // Bound before the index buffer, since that binding is stored in whichever vertex array is
    // current and would otherwise change a mesh's.
    m_state->bindVertexArray(m_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_effectVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_effectData.size() * sizeof(float)), m_effectData.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_effectIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_effectIndexData.size() * sizeof(uint32_t)),
                 m_effectIndexData.data(), GL_STREAM_DRAW);
    m_state->useProgram(m_effect.program());
    setMat4(m_effect, "uViewProj", viewProj);
    glEnable(GL_BLEND);
    // Effects hide behind solid surfaces but leave no depth, so they do not cut holes in each
    // other.
    glDepthMask(GL_FALSE);
    // A ribbon's winding depends on how it lies towards the camera, so culling could drop parts of
    // it.
    glDisable(GL_CULL_FACE);
    for (const Range& r : ranges) {
        // Additive effects add their colour, scaled by alpha, to what is there; the others cover
        // it in proportion to alpha.
        glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(m_effect.uniform("uShape"), r.shape);
        glDrawElements(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(r.first * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += int64_t(r.count / 3);
    }
    // Puts back the state that the passes before this one left.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

} // namespace engine::gl
