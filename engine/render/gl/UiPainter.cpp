/*
 * Draws the interface over the window's framebuffer, turning widgets into textured quads gathered
 * on the CPU. draw visits the widgets in list order, later ones covering earlier ones, and the
 * drawing methods add vertices through quad or radial. Both first call use, which flushes the
 * waiting batch when the texture or the shader variant changes, so neighbours that share them go
 * out in one draw call. Picture and text textures are cached across frames and freed after a while
 * without use. init must succeed before draw.
 */
#include "engine/render/gl/UiPainter.h"

#include "engine/platform/Picture.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

namespace engine::gl {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Vec2 toScreen(Vec2 canvasPoint) {
    return Canvas::canvasToScreen(canvasPoint);
}

} // namespace

UiPainter::~UiPainter() {
    if (!Window::glContextAlive()) {
        return; // the context took every GL object with it
    }
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteTextures(1, &m_white);
    for (auto& [key, e] : m_pictures) {
        glDeleteTextures(1, &e.texture);
    }
}

size_t UiPainter::dropCaches() {
    // Call this between frames: a batch still waiting would refer to deleted textures. draw leaves
    // none behind, as it flushes before returning.
    size_t freed = m_text.drop() + m_pictures.size();
    for (auto& [key, e] : m_pictures) {
        glDeleteTextures(1, &e.texture);
    }
    m_pictures.clear();
    if (m_state) {
        // A deleted texture's name can come back from glGenTextures: the binding cache must not
        // think it is still bound.
        m_state->forget();
    }
    return freed;
}

bool UiPainter::init(GlState& state) {
    m_state = &state;
    // The same fragment source is built twice, so square-cornered quads do not pay for the mask.
    const std::string plain = std::string("#define ROUNDED 0\n") + shaders::kUiFragment;
    const std::string rounded = std::string("#define ROUNDED 1\n") + shaders::kUiFragment;
    if (!m_shader.build("interface", shaders::kUiVertex, plain.c_str()) ||
        !m_rounded.build("interface rounded", shaders::kUiVertex, rounded.c_str())) {
        return false;
    }
    // The result is ignored on purpose of the flow here: without a font get returns null, and the
    // rest of the interface still draws.
    m_text.init(state);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The vertex array records this binding, and each glVertexAttribPointer below records the
    // buffer bound to GL_ARRAY_BUFFER at that moment, so both buffers are bound after the vertex
    // array and before the attributes. Locations 0 to 4 match kUiVertex, and each offset names the
    // first float of its group in Vertex.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, sx)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, radius)));
    glBindVertexArray(0);
    // One white pixel stands in when a quad has no texture: the shader multiplies by it, which
    // leaves the plain colour.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (GlShader* s : {&m_shader, &m_rounded}) {
        s->use();
        glUniform1i(s->uniform("uTexture"), 0);
    }
    // The calls above bind objects directly, behind the state cache's back, so it must drop what
    // it believes is bound.
    m_state->forget();
    return true;
}

// Returns the picture's texture, uploading it on first use or when its version has changed. Zero
// means no usable picture: drawImage then paints plain colour, while drawRaw draws nothing.
GLuint UiPainter::pictureTexture(const std::shared_ptr<Picture>& picture, uint64_t frame) {
    if (!picture || !picture->valid()) {
        return 0;
    }
    PictureEntry& e = m_pictures[picture.get()];
    // The address alone could be reused by a new picture after the old one died.
    const bool same = !e.picture.expired() && e.picture.lock() == picture;
    if (!e.texture) {
        glGenTextures(1, &e.texture);
    }
    // A new entry has an expired weak pointer, so it always uploads. An entry whose address was
    // reused keeps its texture name and only gets new contents; glTexImage2D sets the size afresh,
    // so the new picture may have other dimensions.
    if (!same || e.version != picture->version) {
        m_state->bindTexture(0, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.picture = picture;
        e.version = picture->version;
    }
    e.lastUsedFrame = frame;
    return e.texture;
}

UiPainter::Counts UiPainter::draw(const std::vector<Widget*>& widgets, glm::ivec2 screen, uint64_t frame) {
    m_counts = {};
    m_vertices.clear();
    m_indices.clear();
    m_texture = 0;
    m_round = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target keeps it opaque: a
    // half-transparent pixel over alpha 1 gives 0.5 + 1 x 0.5 = 1, where the colour factors would
    // give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, and a batch may use either one, so both need the screen size.
    for (GlShader* s : {&m_rounded, &m_shader}) {
        m_state->useProgram(s->program());
        glUniform2f(s->uniform("uScreen"), float(screen.x), float(screen.y));
    }
    for (Widget* w : widgets) {
        // Must come before the widget's quads, because vertex reads the turn set here. Widgets of
        // none of the three types below draw nothing.
        turnFor(*w);
        if (auto* image = dynamic_cast<Image*>(w)) {
            drawImage(*image, frame);
        } else if (auto* raw = dynamic_cast<RawImage*>(w)) {
            drawRaw(*raw, frame);
        } else if (auto* text = dynamic_cast<Text*>(w)) {
            drawText(*text, frame);
        }
    }
    m_turning = false;
    // The last batch is still waiting. It must go out before the eviction below, which may delete
    // textures.
    flush();
    glDisable(GL_BLEND);
    // Checked every 120 frames, so a line of text goes 241 to 360 frames after its last use, and a
    // picture 601 to 720, or at the next check once the picture itself is gone.
    if (frame % 120 == 0) {
        m_text.evict(frame, 240);
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            if (it->second.picture.expired() || frame - it->second.lastUsedFrame > 600) {
                glDeleteTextures(1, &it->second.texture);
                it = m_pictures.erase(it);
            } else {
                ++it;
            }
        }
        // A freed texture's name may come back for a new one.
        m_state->forget();
    }
    return m_counts;
}

// Call before adding vertices: a flush here empties the vertex list, so indices taken earlier
// would point at the wrong vertices.
void UiPainter::use(GLuint texture, bool rounded) {
    if ((texture != m_texture || rounded != m_round) && !m_indices.empty()) {
        flush();
    }
    m_texture = texture;
    m_round = rounded;
}

void UiPainter::flush() {
    if (m_indices.empty()) {
        return;
    }
    // The element buffer binding is part of the vertex array, so the array has to be bound before
    // the index buffer is.
    m_state->bindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indices.size() * sizeof(uint32_t)), m_indices.data(),
                 GL_STREAM_DRAW);
    m_state->bindTexture(0, m_texture ? m_texture : m_white);
    // Most of the interface is square-cornered (text, pictures): those pixels skip the mask.
    m_state->useProgram((m_round ? m_rounded : m_shader).program());
    glDrawElements(GL_TRIANGLES, GLsizei(m_indices.size()), GL_UNSIGNED_INT, nullptr);
    ++m_counts.drawCalls;
    m_counts.triangles += int64_t(m_indices.size() / 3);
    m_vertices.clear();
    m_indices.clear();
}

void UiPainter::turnFor(const Widget& widget) {
    // A rotation that is infinite or not a number would spoil every corner, so such a widget is
    // drawn unturned.
    m_turning = widget.rotation != 0.0f && std::isfinite(widget.rotation);
    if (m_turning) {
        const Rect r = widget.rect();
        m_turnCentre = toScreen(r.center());
        const float a = glm::radians(widget.rotation);
        m_turnCos = std::cos(a);
        m_turnSin = std::sin(a);
    }
}

// Builds one corner. The shape is the full rect the rounding belongs to, which may be larger than
// the quad: a bar filled halfway keeps its rounded left end and gets a straight cut, because the
// mask is measured from the full rect's centre.
UiPainter::Vertex UiPainter::vertex(Vec2 p, Vec2 uv, Vec4 c, Vec2 shapeLo, Vec2 shapeHi, float radius) const {
    const Vec2 centre = (shapeLo + shapeHi) * 0.5f;
    const Vec2 half = (shapeHi - shapeLo) * 0.5f;
    // The rounded mask is measured on the unturned quad, so it turns with the picture.
    Vec2 at = p;
    if (m_turning) {
        // Screen y grows down, so this turn is clockwise as seen.
        const Vec2 d = p - m_turnCentre;
        // At 90 degrees the cosine is 0 and the sine 1, so a corner 10 pixels right of the centre
        // moves to 10 pixels below it.
        at = m_turnCentre + Vec2(d.x * m_turnCos - d.y * m_turnSin, d.x * m_turnSin + d.y * m_turnCos);
    }
    return {at.x, at.y,           uv.x,           uv.y,   c.x,    c.y,   c.z,
            c.w,  p.x - centre.x, p.y - centre.y, half.x, half.y, radius};
}

void UiPainter::quad(Vec2 lo, Vec2 hi, Vec4 uv, Vec4 colour, GLuint texture, Vec2 shapeLo, Vec2 shapeHi,
                     float radius) {
    use(texture, radius > 0.0f);
    // Read after use, since a flush restarts the numbering at 0.
    const auto base = static_cast<uint32_t>(m_vertices.size());
    m_vertices.push_back(vertex(lo, {uv.x, uv.y}, colour, shapeLo, shapeHi, radius));
    m_vertices.push_back(vertex({hi.x, lo.y}, {uv.z, uv.y}, colour, shapeLo, shapeHi, radius));
    m_vertices.push_back(vertex(hi, {uv.z, uv.w}, colour, shapeLo, shapeHi, radius));
    m_vertices.push_back(vertex({lo.x, hi.y}, {uv.x, uv.w}, colour, shapeLo, shapeHi, radius));
    // Two triangles share the diagonal from lo to hi. Culling is off while the interface is drawn,
    // so the winding does not matter.
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiPainter::radial(Vec2 lo, Vec2 hi, Vec4 uv, Vec4 colour, GLuint texture, float fill, float radius) {
    use(texture, radius > 0.0f);
    const Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 half = (hi - lo) * 0.5f;
    // A pie from 12 o'clock clockwise (screen y grows down), cut where each ray meets the rect;
    // the corners are added as angles of their own so the pie never shaves them off.
    const float end = fill * kTwoPi;
    std::vector<float> angles;
    for (int k = 0; k <= 64; ++k) {
        angles.push_back(kTwoPi * float(k) / 64.0f);
    }
    // The angle from straight up to the top right corner, hence x before y. For half sizes 30 and
    // 40 it is about 36.9 degrees, which puts the other corners at 143.1, 216.9 and 323.1.
    const float c = std::atan2(half.x, half.y);
    for (float a : {c, std::numbers::pi_v<float> - c, std::numbers::pi_v<float> + c, kTwoPi - c}) {
        angles.push_back(a);
    }
    // The exact end is added too, so the pie stops at the fill and not at the nearest of the 64
    // steps.
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    auto at = [&](float a) {
        // Angle 0 points up and angles grow clockwise. The ray stops at the nearer edge: with half
        // sizes 50 and 20, at 45 degrees, the side is 70.7 away and the top 28.3, so the point is
        // 20 right and 20 up. A ray along an axis never meets the edges parallel to it, and 1e9
        // keeps that distance out of the minimum.
        const Vec2 d(std::sin(a), -std::cos(a));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    // Texture coordinates follow the position within the rect, so the pie uncovers the picture
    // without bending it.
    auto uvAt = [&](Vec2 p) {
        const Vec2 f = (p - lo) / glm::max(hi - lo, Vec2(1e-6f));
        return Vec2(glm::mix(uv.x, uv.z, f.x), glm::mix(uv.y, uv.w, f.y));
    };
    const auto centreIndex = static_cast<uint32_t>(m_vertices.size());
    m_vertices.push_back(vertex(centre, uvAt(centre), colour, lo, hi, radius));
    float prev = 0.0f;
    for (float a : angles) {
        // Skips angle 0 and repeats, which would give empty triangles, and everything past the
        // fill. At a fill of 0.25 the last slice ends at 90 degrees.
        if (a <= prev || a > end + 1e-6f) {
            continue;
        }
        const Vec2 p0 = at(prev);
        const Vec2 p1 = at(a);
        const auto base = static_cast<uint32_t>(m_vertices.size());
        m_vertices.push_back(vertex(p0, uvAt(p0), colour, lo, hi, radius));
        m_vertices.push_back(vertex(p1, uvAt(p1), colour, lo, hi, radius));
        m_indices.insert(m_indices.end(), {centreIndex, base, base + 1});
        prev = a;
    }
}

void UiPainter::drawImage(const Image& image, uint64_t frame) {
    const Vec4 colour = image.color * image.tint();
    // Returning before pictureTexture means an invisible image does not refresh its texture, which
    // may be freed and is uploaded again once the image shows.
    if (colour.w <= 0.001f) {
        return;
    }
    const Rect r = image.rect();
    Vec2 lo = toScreen(r.min());
    Vec2 hi = toScreen(r.max());
    if (hi.x <= lo.x || hi.y <= lo.y) {
        return;
    }
    const GLuint texture = pictureTexture(image.picture, frame);
    if (texture && image.preserveAspect) {
        const float pictureAspect = float(image.picture->width) / float(image.picture->height);
        const Vec2 size = hi - lo;
        Vec2 fit = size;
        // Shrinks the side that is too long and keeps the result centred: a square picture in a
        // 200 x 100 rect gives 2 > 1, so it is drawn 100 x 100 with 50 pixels free on each side.
        if (size.x / size.y > pictureAspect) {
            fit.x = size.y * pictureAspect;
        } else {
            fit.y = size.x / pictureAspect;
        }
        const Vec2 centre = (lo + hi) * 0.5f;
        lo = centre - fit * 0.5f;
        hi = centre + fit * 0.5f;
    }
    // The radius is scaled from canvas units to pixels and capped at half the shorter side, where
    // the ends become half circles.
    const float radius =
        std::min({image.cornerRadius * Canvas::scaleFactor(), (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    const float fill = image.fillAmount();
    Vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    switch (image.fillMethod) {
    case FillMethod::None:
        quad(lo, hi, uv, colour, texture, lo, hi, radius);
        break;
    case FillMethod::Horizontal:
        if (fill > 0.0f) {
            // The texture is cut at the same fraction as the quad, so the picture is uncovered,
            // not squeezed: a fill of 0.25 on 200 pixels draws 50 pixels with u from 0 to 0.25.
            quad(lo, {glm::mix(lo.x, hi.x, fill), hi.y}, {0.0f, 0.0f, fill, 1.0f}, colour, texture, lo, hi,
                 radius);
        }
        break;
    case FillMethod::Vertical:
        if (fill > 0.0f) {
            // Fills from the bottom up: on a rect from y 0 to 100, a fill of 0.25 starts the quad
            // at y 75 and v at 0.75.
            quad({lo.x, glm::mix(hi.y, lo.y, fill)}, hi, {0.0f, 1.0f - fill, 1.0f, 1.0f}, colour, texture, lo,
                 hi, radius);
        }
        break;
    case FillMethod::Radial360:
        if (fill >= 1.0f) {
            quad(lo, hi, uv, colour, texture, lo, hi, radius);
        } else if (fill > 0.0f) {
            radial(lo, hi, uv, colour, texture, fill, radius);
        }
        break;
    }
}

void UiPainter::drawRaw(const RawImage& raw, uint64_t frame) {
    // Asked for before the colour test, so unlike in drawImage a transparent raw image still keeps
    // its texture in use.
    const GLuint texture = pictureTexture(raw.texture, frame);
    const Vec4 colour = raw.color * raw.tint();
    if (!texture || colour.w <= 0.001f) {
        return;
    }
    const Rect r = raw.rect();
    const Vec2 lo = toScreen(r.min());
    const Vec2 hi = toScreen(r.max());
    quad(lo, hi, {0.0f, 0.0f, 1.0f, 1.0f}, colour, texture, lo, hi, 0.0f);
}

void UiPainter::drawText(const Text& text, uint64_t frame) {
    const Vec4 colour = text.color * text.tint();
    if (text.text.empty() || text.fontSize < 1 || colour.w <= 0.001f) {
        return;
    }
    const float scale = Canvas::scaleFactor();
    // At least 1, because TextCache::get refuses anything smaller.
    const int pixelHeight = std::max(1, int(std::lround(float(text.fontSize) * scale)));
    std::vector<std::string_view> lines;
    std::string_view all(text.text);
    // Splits at each line feed and keeps empty lines, so "a\n\nb" gives three entries. Lines are
    // not wrapped to the rect's width.
    for (size_t start = 0;;) {
        const size_t nl = all.find('\n', start);
        lines.push_back(
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) {
            break;
        }
        start = nl + 1;
    }
    const Rect r = text.rect();
    const Vec2 lo = toScreen(r.min());
    const Vec2 hi = toScreen(r.max());
    const float lineHeight = float(pixelHeight);
    // Centres the whole block: three lines of 20 pixels in a rect from y 0 to 100 start at 50 - 30
    // = 20. A block taller than the rect spills out equally above and below.
    float y = (lo.y + hi.y) * 0.5f - lineHeight * float(lines.size()) * 0.5f;
    for (std::string_view line : lines) {
        // An empty line gives null and draws nothing, but y still moves on below, so the gap
        // stays.
        if (const TextCache::Line* t = m_text.get(std::string(line), pixelHeight, text.bold, frame)) {
            const float w = float(t->width);
            const float h = float(t->height);
            float x = lo.x;
            if (text.align == TextAlign::Center) {
                x = (lo.x + hi.x - w) * 0.5f;
            } else if (text.align == TextAlign::Right) {
                x = hi.x - w;
            }
            // Whole pixels keep the glyphs crisp.
            const Vec2 a(std::round(x), std::round(y + (lineHeight - h) * 0.5f));
            // Drawn at the texture's own size, one texel per pixel. Each different line has its
            // own texture and therefore starts a new batch.
            quad(a, a + Vec2(w, h), {0.0f, 0.0f, 1.0f, 1.0f}, colour, t->texture, a, a + Vec2(w, h), 0.0f);
        }
        y += lineHeight;
    }
}

} // namespace engine::gl
