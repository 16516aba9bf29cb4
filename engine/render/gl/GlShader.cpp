/*
 * Turns a vertex and a fragment body into a linked GL program and answers uniform lookups for it.
 * build() runs compile() once per stage, which puts the text from prelude() in front of the body.
 * m_program is set once both stages compile and goes back to 0 if linking fails. uniform() asks
 * the program, so it belongs after a successful build().
 */
#include "engine/render/gl/GlShader.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {
namespace {

// The precisions are what GLSL ES 3.00 needs spelled out (it has no default for shadow samplers);
// desktop GLSL accepts and ignores them.
const char* const kPrecisions =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

/// The version line for the context in use: GLSL ES 3.00 on an ES context, 3.30 core otherwise.
const std::string& prelude() {
    static const std::string desktop = std::string("#version 330 core\n") + kPrecisions;
    static const std::string es = std::string("#version 300 es\n") + kPrecisions;
    // A null version string, as GL gives without a current context, selects the desktop text.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).find("OpenGL ES") != std::string_view::npos ? es : desktop;
}

GLuint compile(GLenum kind, const std::string& name, const char* body) {
    const GLuint s = glCreateShader(kind);
    // GLSL wants the version line ahead of any other code, so the prelude is the first of the two
    // strings. Passing null lengths below means both are zero-terminated.
    const char* parts[2] = {prelude().c_str(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so the message is a valid empty string when the driver reports
        // a length of 0.
        std::vector<char> text(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log().error("render: shader '{}' ({}) does not compile: {}", name,
                    kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlShader::~GlShader() {
    if (!Window::glContextAlive()) {
        return; // the context took every GL object with it
    }
    if (m_program) {
        glDeleteProgram(m_program);
    }
}

bool GlShader::build(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    m_name = name;
    const GLuint vs = compile(GL_VERTEX_SHADER, name, vertexBody);
    // Both stages are compiled before the test, so one run logs the errors of both.
    const GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    if (!vs || !fs) {
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // A shader that is still attached is merely marked here; GL frees it together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(size_t(std::max(len, 1)));
        glGetProgramInfoLog(m_program, len, nullptr, text.data());
        log().error("render: shader '{}' does not link: {}", name, text.data());
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    return true;
}

GLint GlShader::uniform(const char* name) {
    auto it = m_uniforms.find(std::string_view(name));
    if (it == m_uniforms.end()) {
        // A result of -1 is stored too, so a missing uniform costs one driver query. GL ignores
        // values sent to location -1.
        it = m_uniforms.emplace(name, glGetUniformLocation(m_program, name)).first;
    }
    return it->second;
}

} // namespace engine::gl
