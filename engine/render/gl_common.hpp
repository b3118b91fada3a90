#pragma once
// Internal to engine/render: small OpenGL helpers shared by the render passes. Only calls
// that OpenGL ES 3.0 also has are used, and every shader source is written once in the
// common subset of GLSL 3.30 and GLSL ES 3.00, with the version line prepended here.
#include <epoxy/gl.h>

#include <string>

namespace engine::render::gl {

// Compiled and linked shader program; owns the GL object.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles both stages with the version prefix for this context; false with the GL log on failure.
    bool build(const char* name, const char* vertex_src, const char* fragment_src, bool gles, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

// Counts the draw calls of a frame; every pass draws through it.
struct DrawCounter {
    int calls = 0;
    void elements_instanced(GLenum mode, GLsizei count, GLenum type, GLsizei instances) {
        glDrawElementsInstanced(mode, count, type, nullptr, instances);
        ++calls;
    }
    void arrays(GLenum mode, GLint first, GLsizei count) {
        glDrawArrays(mode, first, count);
        ++calls;
    }
    void arrays_instanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
        glDrawArraysInstanced(mode, first, count, instances);
        ++calls;
    }
};

// Readable name of a glGetError code.
const char* error_name(GLenum code);

}  // namespace engine::render::gl
