/*
 * Turns a list of UI items into textured or plain quads and draws them in list order with one
 * shader. draw() rebuilds vertices_ and runs_ from nothing on each call: add_shape and add_text
 * fill a prototype vertex, add_quad expands it to six vertices and extends or opens a run, and
 * then the buffer is uploaded and the runs are drawn. Because runs are consecutive slices of the
 * buffer, batching never changes which item lies on top. init() must succeed before the first
 * draw(), and both need the GL context current.
 */
#include "engine/render/gl_ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl_shaders.hpp"

namespace engine::render::gl {
namespace {

// Fraction of the text box to move left/up so that the anchor point lands on the position.
Vec2 anchor_shift(Anchor a) {
    // The result is multiplied by the box size and subtracted: with Anchor::Right at x = 300, a
    // text 80 pixels wide starts at x = 220.
    switch (a) {
        case Anchor::TopLeft: return {0, 0};
        case Anchor::Top: return {0.5f, 0};
        case Anchor::TopRight: return {1, 0};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::BottomLeft: return {0, 1};
        case Anchor::Bottom: return {0.5f, 1};
        case Anchor::BottomRight: return {1, 1};
    }
    // Reached only for a value outside the enumerators, which then behaves like TopLeft.
    return {0, 0};
}

}  // namespace

// The names are 0 until init() creates them, so a pass that never got that far makes no GL calls
// in this body. Otherwise the context must still be current.
UiPass::~UiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (white_) glDeleteTextures(1, &white_);
}

// The shader is built first, so a failure returns before the buffer, vertex array or texture
// exists. Call this once: a second call would overwrite the names and leak the first objects.
bool UiPass::init(bool gles, std::string& error) {
    if (!program_.build("ui", shaders::kUiVertex, shaders::kUiFragment, gles, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer has to be bound before the attribute calls, because glVertexAttribPointer records
    // the current array buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    struct Attr { GLuint loc; GLint size; size_t offset; };
    // Locations and sizes mirror the inputs of kUiVertex. Entries of size 2 or 4 read neighbouring
    // floats from the named field on, so reordering Vertex fields, for example half_w to outline,
    // would feed the shader wrong values.
    const Attr attrs[] = {{0, 2, offsetof(Vertex, x)},      {1, 2, offsetof(Vertex, u)},
                          {2, 4, offsetof(Vertex, r)},      {3, 2, offsetof(Vertex, lx)},
                          {4, 4, offsetof(Vertex, half_w)}, {5, 4, offsetof(Vertex, or_)},
                          {6, 1, offsetof(Vertex, textured)}};
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
    // Shapes sample this so the shader needs no branch around its texture read.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Appends two triangles and keeps runs_ in step. For shape, text A, shape, text B the first run
// holds three quads with texture A, and B opens the second.
void UiPass::add_quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Vertex& proto, GLuint texture) {
    // Shapes (texture 0) join whatever run is open; text starts a run when its texture differs.
    if (runs_.empty() || (texture != 0 && runs_.back().texture != 0 && runs_.back().texture != texture))
        runs_.push_back({texture, static_cast<int>(vertices_.size()), 0});
    // A run opened by shapes adopts the first text texture that joins it. Its shapes are
    // unaffected, as the shader ignores the sampled value for them.
    if (texture != 0) runs_.back().texture = texture;
    const Vec2 centre = (p0 + p1) * 0.5f;
    const Vec2 corners[6] = {p0, {p1.x, p0.y}, p1, p0, p1, {p0.x, p1.y}};
    const Vec2 uvs[6] = {uv0, {uv1.x, uv0.y}, uv1, uv0, uv1, {uv0.x, uv1.y}};
    for (int i = 0; i < 6; ++i) {
        Vertex v = proto;
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.u = uvs[i].x;
        v.v = uvs[i].y;
        // Offsets from the centre, in pixels, let the fragment shader measure its distance to the
        // shape's edge.
        v.lx = corners[i].x - centre.x;
        v.ly = corners[i].y - centre.y;
        vertices_.push_back(v);
    }
    runs_.back().count += 6;
}

void UiPass::add_shape(Vec2 pos, Vec2 size, Color c, float radius, float outline, Color oc) {
    // Besides skipping invisible shapes, this keeps the upper bound of the clamp below positive;
    // std::clamp is undefined when its bounds are reversed.
    if (size.x <= 0 || size.y <= 0) return;
    Vertex proto{};
    proto.r = c.r; proto.g = c.g; proto.b = c.b; proto.a = c.a;
    proto.half_w = size.x * 0.5f;
    proto.half_h = size.y * 0.5f;
    // A radius above half the shorter side is cut back: a 100 x 40 rectangle with radius 30 gets
    // 20, which makes round ends.
    proto.radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    proto.outline = outline;
    proto.or_ = oc.r; proto.og = oc.g; proto.ob = oc.b; proto.oa = oc.a;
    proto.textured = 0;
    add_quad(pos, pos + size, {0, 0}, {1, 1}, proto, 0);
}

void UiPass::add_text(const UiText& t, TextCache& cache) {
    const TextTexture* tex = cache.get(t.text, static_cast<int>(std::lround(t.pixel_size)), t.bold);
    // Without a texture there is nothing to place, so the item is skipped and the rest of the list
    // still draws.
    if (!tex) return;
    Vec2 size{float(tex->width), float(tex->height)};
    Vec2 shift = anchor_shift(t.anchor);
    // Whole pixels keep the glyphs as crisp as SDL_ttf drew them.
    Vec2 p0{std::round(t.position.x - size.x * shift.x), std::round(t.position.y - size.y * shift.y)};
    // The shape fields stay zero because the shader returns from its text branch before reading
    // them.
    Vertex proto{};
    proto.textured = 1;
    if (t.shadow_color.a > 0) {
        // The offset grows with the font but is at least one pixel: size 28 gives 2, size 10 gives
        // 1. The shadow quad is added before the text so that the text covers it.
        float off = std::max(1.0f, std::round(t.pixel_size / 14.0f));
        Vertex s = proto;
        s.r = t.shadow_color.r; s.g = t.shadow_color.g; s.b = t.shadow_color.b; s.a = t.shadow_color.a;
        add_quad(p0 + Vec2{off, off}, p0 + Vec2{off, off} + size, {0, 0}, {1, 1}, s, tex->texture);
    }
    proto.r = t.color.r; proto.g = t.color.g; proto.b = t.color.b; proto.a = t.color.a;
    add_quad(p0, p0 + size, {0, 0}, {1, 1}, proto, tex->texture);
}

void UiPass::draw(const std::vector<UiItem>& items, int width, int height, TextCache& text, DrawCounter& counter) {
    vertices_.clear();
    runs_.clear();
    for (const UiItem& item : items) {
        if (const auto* r = std::get_if<UiRect>(&item)) {
            add_shape(r->position, r->size, r->color, r->corner_radius, r->outline_width, r->outline_color);
        } else if (const auto* im = std::get_if<UiImage>(&item)) {
            // Half the shorter side makes a square a circle; a 60 x 40 image gets radius 20 and
            // becomes a pill.
            float radius = im->shape == UiShape::Circle ? std::min(im->size.x, im->size.y) * 0.5f : 0.0f;
            add_shape(im->position, im->size, im->color, radius, im->outline_width, im->outline_color);
        } else if (const auto* t = std::get_if<UiText>(&item)) {
            add_text(*t, text);
        }
    }
    // An empty layer leaves before any GL state is touched.
    if (vertices_.empty()) return;

    // Depth test and culling remain off after this call, while blending is switched off again at
    // the end. A later pass that needs the first two must enable them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so an opaque target stays opaque: 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("u_screen"), float(width), float(height));
    glUniform1i(program_.uniform("u_tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    // Capacity at least doubles when exceeded: from 1000 bytes, a need of 1200 gives 2000 and a
    // need of 3000 gives 3000.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Requesting fresh storage each time lets the driver keep the old block for draws still in
    // flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : white_);
        counter.arrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine::render::gl
