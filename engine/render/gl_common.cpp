/*
 * Shader sources become linked GL programs here, and GL error codes become readable names.
 * Program::build() compiles the two stages, links them and keeps only the program, which the
 * destructor deletes. A failure at any step frees what was created so far and returns false with a
 * message holding the program's name and the GL log. A GL context must be current for all of this
 * except the error names.
 */
#include "engine/render/gl_common.hpp"

#include <vector>

namespace engine::render::gl {
namespace {

const char* version_prefix(bool gles) {
    // ES needs explicit precision; shadow samplers have no default precision there.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                  "precision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

GLuint compile(GLenum stage, const char* src, bool gles, std::string& log) {
    GLuint s = glCreateShader(stage);
    // GL joins the two strings in order, and the version line has to come first, so src must not
    // contain one of its own. The null length array means both strings end at their zero byte.
    const char* parts[] = {version_prefix(gles), src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the closing zero. At least one zeroed byte is allocated, so
        // an empty log still reads as a valid empty string.
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    // A Program that was never built makes no GL call here, so it can be destroyed without a
    // context.
    if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* name, const char* vertex_src, const char* fragment_src, bool gles,
                    std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, gles, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, gles, log);
    if (!fs) {
        // The vertex shader is already compiled at this point and no later step would free it.
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes away with the program, so both can
    // be released here whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, len, nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(id_);
        // Zero marks the object as empty again, so the destructor does not delete the program a
        // second time.
        id_ = 0;
        return false;
    }
    return true;
}

// The names are string literals, so callers may keep the pointer and must not free it.
const char* error_name(GLenum code) {
    switch (code) {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

}  // namespace engine::render::gl
