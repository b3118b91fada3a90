#pragma once
// Internal to engine/render: the pixel-space UI layer. Items become quads in one vertex
// buffer; consecutive items share a draw call until the text texture changes.
#include <string>
#include <vector>

#include "engine/render/gl_common.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/render/text_cache.hpp"

namespace engine::render::gl {

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool init(bool gles, std::string& error);
    // Draws the items in list order over the current framebuffer of width x height pixels.
    void draw(const std::vector<UiItem>& items, int width, int height, TextCache& text, DrawCounter& counter);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly;
        float half_w, half_h, radius, outline;
        float or_, og, ob, oa;
        float textured;
    };
    struct Run {
        GLuint texture;  // 0 = not yet bound to any text texture
        int first, count;
    };
    void add_shape(Vec2 pos, Vec2 size, Color c, float radius, float outline, Color outline_color);
    void add_text(const UiText& t, TextCache& cache);
    void add_quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Vertex& proto, GLuint texture);

    Program program_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine::render::gl
