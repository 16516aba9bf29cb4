#pragma once
// The few GL bindings a frame changes most (program, vertex array, textures), set through one
// place so a bind that changes nothing is not sent to the driver, and the binds made are counted.
#include <epoxy/gl.h>

#include <array>

namespace engine::gl {

/// Binds made since the last resetCounts(): what the frame-time report calls state changes.
struct StateChanges {
    int programs = 0;
    int vertexArrays = 0;
    int textures = 0;
};

/// The bindings of one GL context as this renderer last set them. Every bind of the renderer's
/// own code goes through it; code that binds behind its back must call forget() afterwards.
/// Main thread only, with the context current.
class GlState {
public:
    /// glUseProgram, unless `program` is already in use.
    void useProgram(GLuint program);
    /// glBindVertexArray, unless `vao` is already bound.
    void bindVertexArray(GLuint vao);
    /// Binds the 2D texture `texture` on unit `unit` (0..3), unless it is already there. Leaves
    /// unit 0 active, as the rest of the renderer expects.
    void bindTexture(int unit, GLuint texture);
    /// Forgets what is bound (a frame start, or after outside code bound things itself).
    void forget();

    const StateChanges& changes() const { return m_changes; }
    void resetCounts() { m_changes = {}; }

private:
    static constexpr GLuint kUnknown = 0xffffffffu;
    GLuint m_program = kUnknown;
    GLuint m_vao = kUnknown;
    std::array<GLuint, 4> m_textures{kUnknown, kUnknown, kUnknown, kUnknown};
    StateChanges m_changes;
};

} // namespace engine::gl
