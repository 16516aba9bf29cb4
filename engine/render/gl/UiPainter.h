#pragma once
// Draws the interface (UiSystem::drawList) over the 3D view in one or a few batched draws.
#include "engine/core/Math.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/TextCache.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Widget;
class Image;
class RawImage;
class Text;
struct Picture;
} // namespace engine

namespace engine::gl {

/// Paints Images (plain colour or picture, fill horizontal, vertical or radial, rounded corners,
/// tinted by their button's state), RawImages and Texts, in draw-list order. Needs a current GL
/// context for its whole life.
class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Compiles the shader and opens the font; false when the shader fails (text failing only logs).
    /// `state` is the context's binding cache; it must outlive the painter.
    bool init(GlState& state);
    /// What one draw() made.
    struct Counts {
        int drawCalls = 0;
        int64_t triangles = 0;
    };
    /// Draws `widgets` onto the window's framebuffer of `screen` pixels.
    Counts draw(const std::vector<Widget*>& widgets, glm::ivec2 screen, uint64_t frame);
    /// Frees the rendered text lines and the pictures' textures (the system is short of memory);
    /// both are made again when next drawn. Returns how many were freed.
    size_t dropCaches();

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float sx, sy, hw, hh; ///< position from the rect's centre, half size (pixels)
        float radius;
    };
    struct Picked {
        GLuint texture;
        Vec4 uv; ///< u0, v0, u1, v1
    };

    void drawImage(const Image& image, uint64_t frame);
    void drawRaw(const RawImage& raw, uint64_t frame);
    void drawText(const Text& text, uint64_t frame);
    /// Adds an axis-aligned quad in screen pixels; `shape` is the rect whose rounded mask applies.
    void quad(Vec2 lo, Vec2 hi, Vec4 uv, Vec4 colour, GLuint texture, Vec2 shapeLo, Vec2 shapeHi,
              float radius);
    void radial(Vec2 lo, Vec2 hi, Vec4 uv, Vec4 colour, GLuint texture, float fill, float radius);
    Vertex vertex(Vec2 p, Vec2 uv, Vec4 colour, Vec2 shapeLo, Vec2 shapeHi, float radius) const;
    /// Sets the turn the next vertices get: `widget`'s rotation about its rect's centre on screen.
    void turnFor(const Widget& widget);
    /// Starts a new batch when `texture` or the mask (`rounded`) differs from the one being built.
    void use(GLuint texture, bool rounded);
    void flush();
    GLuint pictureTexture(const std::shared_ptr<Picture>& picture, uint64_t frame);

    GlState* m_state = nullptr;
    GlShader m_shader;  ///< a picture times a colour
    GlShader m_rounded; ///< the same, masked to a rounded rect
    TextCache m_text;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_white = 0;
    GLuint m_texture = 0; ///< texture of the batch being built
    bool m_round = false; ///< and whether it is masked to rounded rects
    Counts m_counts;
    /// The widget being drawn turns its vertices about this screen point (rotation 0: none).
    bool m_turning = false;
    Vec2 m_turnCentre{0.0f};
    float m_turnCos = 1.0f;
    float m_turnSin = 0.0f;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    struct PictureEntry {
        std::weak_ptr<Picture> picture;
        GLuint texture = 0;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
    };
    std::unordered_map<const Picture*, PictureEntry> m_pictures;
};

} // namespace engine::gl
