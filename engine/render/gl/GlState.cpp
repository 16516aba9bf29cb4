/*
 * Drops redundant binds by comparing each request with a copy of the last one sent; a bind that
 * goes through updates the copy and its counter.
 */
#include "engine/render/gl/GlState.h"

namespace engine::gl {

void GlState::useProgram(GLuint program) {
    if (program == m_program) {
        return;
    }
    glUseProgram(program);
    m_program = program;
    ++m_changes.programs;
}

void GlState::bindVertexArray(GLuint vao) {
    if (vao == m_vao) {
        return;
    }
    glBindVertexArray(vao);
    m_vao = vao;
    ++m_changes.vertexArrays;
}

void GlState::bindTexture(int unit, GLuint texture) {
    GLuint& bound = m_textures[size_t(unit)];
    if (texture == bound) {
        return;
    }
    // Unit 0 is already active between calls, so it needs no switching.
    if (unit != 0) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) {
        glActiveTexture(GL_TEXTURE0);
    }
    bound = texture;
    ++m_changes.textures;
}

void GlState::forget() {
    // kUnknown differs from 0 as well, so even unbinding reaches the driver after this.
    m_program = kUnknown;
    m_vao = kUnknown;
    m_textures.fill(kUnknown);
}

} // namespace engine::gl
