/*
 * Compiles a vertex and a fragment body and links them into one program. LinkProgram runs both
 * stages through Compile before it checks either, so mistakes in both are logged at once, and on a
 * failure it returns 0 with the shaders and the program it made deleted.
 */
#include "engine/render/GlProgram.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/render/Shaders.h"

namespace eng {

namespace {

GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char logText[2048] = {};
        glGetShaderInfoLog(s, sizeof logText, nullptr, logText);
        log::Error("{} shader does not compile: {}", what, logText);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

uint32_t LinkProgram(const char* vertexBody, const char* fragmentBody, bool es, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, shaders::ShaderSource(vertexBody, es), what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, shaders::ShaderSource(fragmentBody, es), what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program keeps its code, and an attached shader is only marked for deletion until
    // the program goes, so no shader handles need to be kept.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char logText[2048] = {};
        glGetProgramInfoLog(p, sizeof logText, nullptr, logText);
        log::Error("{} program does not link: {}", what, logText);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace eng
