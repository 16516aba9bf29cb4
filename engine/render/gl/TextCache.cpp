/*
 * Turns lines of text into white textures, rendering each distinct line once and handing the same
 * texture back until it is freed. init must succeed first: it measures the font at 100 points so
 * that get can turn a line height into a point size. On a miss, get renders the line on the CPU
 * and uploads it through the shared GlState. evict and drop free textures only; opened fonts are
 * kept until the destructor.
 */
#include "engine/render/gl/TextCache.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine::gl {
namespace {

std::string fontPath(bool bold) {
    // A font folder may be given for machines without Debian's DejaVu package.
    const char* dir = std::getenv("TARMAC_FONT_DIR");
    const std::string base = dir ? dir : "/usr/share/fonts/truetype/dejavu";
    return base + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

} // namespace

TextCache::~TextCache() {
    if (!Window::glContextAlive()) {
        m_lines.clear(); // the context took the textures with it
    }
    for (auto& [key, line] : m_lines) {
        glDeleteTextures(1, &line.texture);
    }
    // Fonts live in ordinary memory, so they are closed even when the context is gone, and before
    // TTF_Quit ends the library they belong to.
    for (auto& [key, f] : m_fonts) {
        TTF_CloseFont(f);
    }
    if (m_ready) {
        TTF_Quit();
    }
}

bool TextCache::init(GlState& state) {
    m_state = &state;
    if (TTF_Init() != 0) {
        log().error("render: the font library did not start ({}); text is not drawn", TTF_GetError());
        return false;
    }
    m_ready = true;
    TTF_Font* probe = TTF_OpenFont(fontPath(false).c_str(), 100);
    if (!probe) {
        log().error("render: no font at '{}' ({}); text is not drawn", fontPath(false), TTF_GetError());
        // Cleared so that get returns null and the destructor does not call TTF_Quit a second
        // time.
        m_ready = false;
        TTF_Quit();
        return false;
    }
    // The widget's size is a line height; find the point size that gives it.
    m_pointsPerPixel = 100.0f / float(std::max(1, TTF_FontHeight(probe)));
    TTF_CloseFont(probe);
    return true;
}

TTF_Font* TextCache::font(int pointSize, bool bold) {
    const auto key = std::make_pair(pointSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(fontPath(bold).c_str(), pointSize);
    if (!f && bold) {
        f = TTF_OpenFont(fontPath(false).c_str(), pointSize);
    }
    if (!f) {
        log().warn("render: font at {} pt did not open: {}", pointSize, TTF_GetError());
    }
    // A failure is stored as null too, so a size that does not open is tried and logged once, not
    // on every frame.
    m_fonts[key] = f;
    return f;
}

const TextCache::Line* TextCache::get(const std::string& text, int pixelHeight, bool bold, uint64_t frame) {
    if (!m_ready || text.empty() || pixelHeight < 1) {
        return nullptr;
    }
    // With a probe 125 pixels high the ratio is 0.8, so heights of 22 and 23 pixels (17.6 and
    // 18.4) both round to 18 points and share one texture.
    const int points = std::clamp(int(std::lround(float(pixelHeight) * m_pointsPerPixel)), 4, 400);
    std::string key = std::to_string(points) + (bold ? "b|" : "r|") + text;
    if (auto it = m_lines.find(key); it != m_lines.end()) {
        it->second.lastUsedFrame = frame;
        return &it->second;
    }
    TTF_Font* f = font(points, bold);
    if (!f) {
        return nullptr;
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        return nullptr;
    }
    Line line;
    line.width = rgba->w;
    line.height = rgba->h;
    line.lastUsedFrame = frame;
    glGenTextures(1, &line.texture);
    m_state->bindTexture(0, line.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows; the row length is counted in pixels, hence the pitch over 4 bytes.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // Back to tightly packed rows, which UiPainter::pictureTexture relies on without setting it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // Map nodes do not move when others are added, so the pointer holds until evict or drop
    // removes the line.
    return &m_lines.emplace(std::move(key), line).first->second;
}

void TextCache::evict(uint64_t frame, uint64_t frames) {
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        // Unsigned arithmetic: `frame` must not be behind a line's last use, or the difference
        // wraps and the line is freed.
        if (frame - it->second.lastUsedFrame > frames) {
            glDeleteTextures(1, &it->second.texture);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextCache::drop() {
    const size_t freed = m_lines.size();
    for (auto& [key, line] : m_lines) {
        glDeleteTextures(1, &line.texture);
    }
    m_lines.clear();
    return freed;
}

} // namespace engine::gl
