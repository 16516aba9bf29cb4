/*
 * Keeps one mipmapped texture per picture address and fills it again when the picture or its
 * version changes. get() uploads with the current filter choice; setBlendSizes() changes that
 * choice for later uploads and rewrites it on the textures already held.
 */
#include "engine/render/gl/GlPictureCache.h"

namespace engine::gl {
namespace {

GLint minFilter(bool blendSizes) {
    return blendSizes ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

} // namespace

GlPictureCache::~GlPictureCache() {
    for (auto& [key, e] : m_entries) {
        glDeleteTextures(1, &e.texture);
    }
}

GLuint GlPictureCache::get(const std::shared_ptr<Picture>& picture, int unit, GlState& state) {
    if (!picture || !picture->valid()) {
        return 0;
    }
    Entry& e = m_entries[picture.get()];
    // When another picture now lives at this address, the old texture name is kept and refilled.
    const bool same = !e.picture.expired() && e.picture.lock() == picture;
    if (e.texture != 0 && same && e.version == picture->version) {
        return e.texture;
    }
    if (e.texture == 0) {
        glGenTextures(1, &e.texture);
    }
    state.bindTexture(unit, e.texture);
    // bindTexture() leaves unit 0 active, so the unit is selected again here; otherwise the upload
    // would land in unit 0's texture.
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    // The smaller copies are computed from the full-size image, so this has to follow the upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(m_blendSizes));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
    e.picture = picture;
    e.version = picture->version;
    return e.texture;
}

void GlPictureCache::setBlendSizes(bool blend, int unit, GlState& state) {
    if (blend == m_blendSizes) {
        return;
    }
    m_blendSizes = blend;
    // The filter is stored in each texture, not in the unit, so the held ones are changed one by
    // one.
    for (auto& [key, e] : m_entries) {
        if (e.texture != 0) {
            state.bindTexture(unit, e.texture);
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(blend));
            glActiveTexture(GL_TEXTURE0);
        }
    }
}

} // namespace engine::gl
