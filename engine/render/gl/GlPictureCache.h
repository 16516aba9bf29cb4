#pragma once
// GPU copies of the pictures that materials lay on surfaces (building faces, billboards), made on
// first draw and refreshed when a picture's version changes.
#include "engine/platform/Picture.h"
#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine::gl {

/// Surface textures: mipmapped (a facade seen from afar would shimmer without), repeating along
/// both axes so a mesh can run its uvs past 1 to repeat a picture.
class GlPictureCache {
public:
    GlPictureCache() = default;
    ~GlPictureCache();
    GlPictureCache(const GlPictureCache&) = delete;
    GlPictureCache& operator=(const GlPictureCache&) = delete;

    /// The texture of `picture`, uploaded now (bound on `unit` through `state`) when missing or
    /// stale; 0 for a missing or invalid picture.
    GLuint get(const std::shared_ptr<Picture>& picture, int unit, GlState& state);
    /// Whether a surface far enough to use the smaller copies blends the two nearest (the default)
    /// or reads the nearest only: half the texel reads, for the low quality levels. Applies to
    /// every picture, held and to come; `unit` is where the change binds them.
    void setBlendSizes(bool blend, int unit, GlState& state);

private:
    struct Entry {
        std::weak_ptr<Picture> picture; ///< the address alone could be a new picture's
        GLuint texture = 0;
        uint64_t version = 0;
    };
    std::unordered_map<const Picture*, Entry> m_entries;
    bool m_blendSizes = true;
};

} // namespace engine::gl
