/*
 * Draws a frame's sky background, the dark blobs on the ground and the particles. Init builds the
 * three programs and the vertex layouts and must succeed before a draw. Blobs and particles share
 * a path: per-item floats are packed into one staging vector, uploaded to an instance buffer, and
 * stamped onto a shared six-vertex quad with one instanced call. Each draw sets the blend, depth
 * and cull state it needs and turns depth writes back on at the end, but leaves culling off.
 */
#include "engine/render/gl_effects_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/gl_shaders.hpp"

namespace engine::render::gl {
namespace {

constexpr float kQuad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

Vec3 rgb(Color c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }
void set3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// Per-instance float attributes starting at `first_loc`, sizes given, tightly packed.
void instance_layout(GLuint vbo, GLuint first_loc, std::initializer_list<GLint> sizes) {
    // Sizes {4, 4, 1} give a stride of 36 bytes and offsets 0, 16 and 32 at consecutive locations.
    // The target VAO must already be bound, since the pointers are recorded in it.
    GLsizei stride = 0;
    for (GLint s : sizes) stride += s * static_cast<GLsizei>(sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    size_t offset = 0;
    GLuint loc = first_loc;
    for (GLint s : sizes) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, s, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(loc, 1);
        offset += static_cast<size_t>(s) * sizeof(float);
        ++loc;
    }
}

// Replaces the whole store, so the buffer follows the item count up or down, and the VAO pointers,
// which name the buffer, stay valid.
void upload(GLuint vbo, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STREAM_DRAW);
}

}  // namespace

EffectsPass::~EffectsPass() {
    GLuint vaos[] = {empty_vao_, blob_vao_, particle_vao_};
    GLuint vbos[] = {quad_vbo_, blob_vbo_, particle_vbo_};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(3, vbos);
}

bool EffectsPass::init(bool gles, std::string& error) {
    if (!sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles, error) ||
        !blob_.build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment, gles, error) ||
        !particle_.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, gles, error))
        return false;
    glGenVertexArrays(1, &empty_vao_);
    glGenBuffers(1, &quad_vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);

    // Both VAOs read corner positions from the same quad buffer at location 0, which has no
    // divisor and so advances per vertex; instance data starts at location 1.
    for (auto [vao, vbo] : {std::pair{&blob_vao_, &blob_vbo_}, std::pair{&particle_vao_, &particle_vbo_}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, vbo);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    }
    glBindVertexArray(blob_vao_);
    instance_layout(blob_vbo_, 1, {4, 1});
    glBindVertexArray(particle_vao_);
    instance_layout(particle_vbo_, 1, {4, 4, 1});
    glBindVertexArray(0);
    return true;
}

void EffectsPass::draw_sky(const RenderFrame& frame, float aspect, DrawCounter& counter) {
    const Camera& c = frame.camera;
    Quat q = c.rotation.normalized();
    float tan_y = std::tan(c.fov_y_deg * kDeg2Rad * 0.5f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.use();
    set3(sky_.uniform("u_forward"), q.forward());
    set3(sky_.uniform("u_right"), q.right());
    set3(sky_.uniform("u_up"), q.up());
    // Half extents of the view at distance 1: 60 degrees at aspect 2 gives about (1.155, 0.577).
    glUniform2f(sky_.uniform("u_tan_half"), tan_y * aspect, tan_y);
    set3(sky_.uniform("u_top"), rgb(frame.sky.top));
    set3(sky_.uniform("u_horizon"), rgb(frame.sky.horizon));
    set3(sky_.uniform("u_sun_dir"), (-frame.light.direction).normalized());
    set3(sky_.uniform("u_sun_color"), rgb(frame.light.color, frame.light.intensity));
    // The three vertices have no attributes, yet a core profile refuses to draw without a bound
    // VAO.
    glBindVertexArray(empty_vao_);
    counter.arrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void EffectsPass::draw_blob_shadows(const std::vector<BlobShadow>& blobs, const Mat4& view_proj,
                                    DrawCounter& counter) {
    if (blobs.empty()) return;
    staging_.clear();
    for (const BlobShadow& b : blobs)
        staging_.insert(staging_.end(), {b.position.x, b.position.y, b.position.z, b.radius, b.opacity});
    upload(blob_vbo_, staging_);
    glEnable(GL_BLEND);
    // Destination colour is scaled by one minus source alpha, so an alpha of 0.25 keeps 75% of the
    // ground colour, and target alpha is untouched. Scaling gives the same result in either order,
    // which is why blobs need no sort.
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the blobs towards the viewer in depth so they win against the
    // ground they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    blob_.use();
    glUniformMatrix4fv(blob_.uniform("u_view_proj"), 1, GL_FALSE, view_proj.m);
    glBindVertexArray(blob_vao_);
    counter.arrays_instanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void EffectsPass::draw_particles(const RenderFrame& frame, const Mat4& view_proj, DrawCounter& counter) {
    const auto& ps = frame.particles;
    if (ps.empty()) return;
    const Camera& c = frame.camera;
    order_.resize(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) order_[i] = static_cast<int>(i);
    auto d2 = [&](int i) { return (ps[i].position - c.position).sqr_length(); };
    // Sorts indices because the frame itself is const. Squared distance gives the same order
    // without a root, and ties keep submission order so they don't swap between frames.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return d2(a) > d2(b); });
    staging_.clear();
    for (int i : order_) {
        const ParticleDraw& p = ps[i];
        staging_.insert(staging_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                                         p.color.b, p.color.a, float(p.shape)});
    }
    upload(particle_vbo_, staging_);

    Quat q = c.rotation.normalized();
    Vec3 right = q.right(), up = q.up(), back = -q.forward();
    Vec3 sun = (-frame.light.direction).normalized();
    glEnable(GL_BLEND);
    // Source factor ONE means the shader's colour is added as it is, so it has to arrive already
    // multiplied by its alpha.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    particle_.use();
    glUniformMatrix4fv(particle_.uniform("u_view_proj"), 1, GL_FALSE, view_proj.m);
    set3(particle_.uniform("u_cam_right"), right);
    set3(particle_.uniform("u_cam_up"), up);
    // The sun direction in camera axes, with z pointing back at the viewer: a sun directly behind
    // the camera gives (0, 0, 1).
    set3(particle_.uniform("u_light_view"), {dot(sun, right), dot(sun, up), dot(sun, back)});
    set3(particle_.uniform("u_camera_pos"), c.position);
    set3(particle_.uniform("u_sky_horizon"), rgb(frame.sky.horizon));
    glUniform2f(particle_.uniform("u_fog"), frame.sky.fog_start, frame.sky.fog_end);
    glBindVertexArray(particle_vao_);
    counter.arrays_instanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::render::gl
