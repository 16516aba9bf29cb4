#pragma once
// A linked GL program with its uniforms looked up by name once.
#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <string>

namespace engine::gl {

/// A vertex + fragment program. Sources are the bodies after the version line: build() prefixes
/// "#version 330 core" and default precisions, so the same text also suits GLSL ES 3.00.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; false, with the driver's message in the log, on failure.
    bool build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    void use() const { glUseProgram(m_program); }
    /// Location of uniform `name` (-1 when the driver optimised it away), cached.
    GLint uniform(const char* name);
    GLuint program() const { return m_program; }

private:
    GLuint m_program = 0;
    std::string m_name;
    /// Found by the name's text as given: a lookup makes no string (the frame looks up dozens).
    std::map<std::string, GLint, std::less<>> m_uniforms;
};

} // namespace engine::gl
