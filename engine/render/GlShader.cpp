/*
 * Compiles a vertex and a fragment stage behind a shared version header and links them into a
 * program the caller owns. Each failure deletes the GL objects made so far, puts the driver's log
 * into the error string and returns 0.
 */
#include "engine/render/GlShader.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

// Shaders are written once, in the common part of GLSL 3.30 and GLSL ES 3.00 (WebGL 2); only
// the version line, and in ES the default precisions, differ per target.
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

GLuint CompileStage(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // GL joins the two strings into one source. The header must come first, since #version has to
    // precede everything but comments and white space.
    const char* sources[] = {kGlslHeader, source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::uint32_t CompileGlProgram(const char* vertexSource, const char* fragmentSource,
                               std::string& error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    // Stopping here keeps the vertex log from being overwritten by a fragment one.
    if (vs == 0)
        return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion, so they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine
