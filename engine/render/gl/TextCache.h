#pragma once
// Lines of text rendered once with SDL_ttf into textures and reused while they stay on screen.
#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

/// Renders UTF-8 lines in the game's font (DejaVu Sans, regular and bold) to white-on-clear
/// textures, cached by (text, pixel size, weight). Lines not drawn for a few seconds are freed.
class TextCache {
public:
    /// A rendered line: its texture and size in pixels.
    struct Line {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsedFrame = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Starts SDL_ttf and opens the fonts; false (logged once) when no font can be opened, after which
    /// get() returns null and text is simply not drawn. Uploads bind through `state`, which must
    /// outlive the cache.
    bool init(GlState& state);
    /// The texture of `text` at a line height of `pixelHeight` pixels; null for empty text or no font.
    const Line* get(const std::string& text, int pixelHeight, bool bold, uint64_t frame);
    /// Frees lines unused since `frame - frames`.
    void evict(uint64_t frame, uint64_t frames);
    /// Frees every line (the system is short of memory); each is rendered again when next drawn.
    /// Returns how many were freed.
    size_t drop();
    /// Number of cached lines (for tests of the eviction and the benchmark).
    size_t size() const { return m_lines.size(); }

private:
    TTF_Font* font(int pointSize, bool bold);

    GlState* m_state = nullptr;
    bool m_ready = false;
    float m_pointsPerPixel = 0.86f; ///< font point size per pixel of line height
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::unordered_map<std::string, Line> m_lines;
};

} // namespace engine::gl
