/*
 * Renders a whole frame into an offscreen colour and depth target, then copies it to the window or
 * to a single-sample target for reading back. Within draw the order matters: mesh batches are
 * prepared first, the sun's depth map is drawn from them, then come sky, opaque meshes, blob
 * shadows, blended meshes, particles and interface. The impl object owns the programs, passes and
 * targets and is handed out only after its init succeeded. A GL context has to be current for
 * creation, drawing and destruction.
 */
#include "engine/render/gl_renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/camera_math.hpp"
#include "engine/render/gl_common.hpp"
#include "engine/render/gl_effects_pass.hpp"
#include "engine/render/gl_mesh_pass.hpp"
#include "engine/render/gl_shaders.hpp"
#include "engine/render/gl_ui_pass.hpp"
#include "engine/render/text_cache.hpp"

namespace engine::render {

namespace {

Vec3 rgb(Color c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }
void set3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// A colour + depth render target; multisampled when samples > 0.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;

    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }

    // Keeps the existing target while size and sample count match, and otherwise rebuilds it.
    // with_depth is not compared, so a given Target must be asked for the same value each time, as
    // scene (true) and resolve (false) are. The framebuffer is left bound only after a rebuild, so
    // callers bind it themselves.
    bool ensure(int w, int h, int want_samples, bool with_depth, std::string& error) {
        if (fbo && w == width && h == height && want_samples == samples) return true;
        release();
        width = w;
        height = h;
        samples = want_samples;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (with_depth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            error = "framebuffer " + std::to_string(w) + "x" + std::to_string(h) + " incomplete (0x" +
                    std::to_string(status) + ")";
            // Clearing fbo makes the next call try again instead of returning true for a broken
            // target.
            release();
            return false;
        }
        return true;
    }
};

// The sun's depth map and the matrix that looks up into it.
struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
    // Written by fit and read by both the depth pass and the mesh program, which must use the same
    // matrix for lookups to line up.
    Mat4 light_view_proj;

    bool init(int texels, std::string& error) {
        size = texels;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, sampling returns the outcome of testing a reference depth against
        // the stored one, not the depth itself; the linear filter can then blend neighbouring
        // outcomes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        GLenum none = GL_NONE;
        // No colour attachment exists, so colour output and reads are switched off; otherwise the
        // framebuffer may count as incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "shadow map framebuffer incomplete";
            return false;
        }
        return true;
    }

    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (texture) glDeleteTextures(1, &texture);
        fbo = texture = 0;
    }

    // Orthographic sun view over the area in front of the camera, snapped to whole texels
    // so shadow edges do not crawl as the camera moves.
    void fit(const RenderFrame& frame) {
        const Camera& cam = frame.camera;
        // A distance of 50 gives radius 30 and a focus 24 units ahead, so with light from overhead
        // the 60-unit box also reaches about 6 units behind a level camera. The minimum of 1 keeps
        // the box from collapsing at zero distance.
        float radius = std::max(frame.shadows.distance, 1.0f) * 0.6f;
        Vec3 dir = frame.light.direction.normalized();
        if (dir.sqr_length() == 0) dir = Vec3::down();
        Vec3 focus = cam.position + cam.rotation.normalized().forward() * (radius * 0.8f);
        // Near-vertical light is almost parallel to the up vector, which would leave the roll
        // undefined, so forward serves as the hint there.
        Quat rot = Quat::look_rotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
        Vec3 r = rot.right(), u = rot.up();
        float texel = 2.0f * radius / float(size);
        // Rounds the focus down to the texel grid along the map's two axes: with texel 0.03, 1.00
        // becomes 33 * 0.03 = 0.99. The component along the light is kept as it is, since it moves
        // depth and not the grid.
        float fr = std::floor(dot(focus, r) / texel) * texel, fu = std::floor(dot(focus, u) / texel) * texel;
        focus = r * fr + u * fu + dir * dot(focus, dir);
        constexpr float kBack = 120.0f;  // tall casters far up-sun still land in the map
        Mat4 view = view_matrix(focus - dir * kBack, rot);
        // The far plane reaches 2 * radius beyond the focus, because the eye sits kBack in front
        // of it: radius 30 gives 180, of which 120 is the way to the focus.
        Mat4 proj = Mat4::ortho(-radius, radius, -radius, radius, 0.5f, kBack + radius * 2.0f);
        light_view_proj = proj * view;
    }
};

}  // namespace

struct GlRenderer::Impl {
    GlRendererOptions options;
    bool gles = false;
    int samples = 0;
    int max_size = 0;
    gl::Program mesh_program, depth_program;
    gl::MeshPass meshes;
    gl::EffectsPass effects;
    gl::UiPass ui;
    std::unique_ptr<gl::TextCache> text;
    Target scene, resolve;
    ShadowMap shadow;
    FrameStats stats;
    std::string last_render_error;

    // Target and ShadowMap have no destructors, so their GL objects are deleted here; the mesh and
    // effects passes delete theirs in their own destructors afterwards.
    ~Impl() {
        scene.release();
        resolve.release();
        shadow.release();
    }

    bool init(std::string& error) {
        gles = !epoxy_is_desktop_gl();
        // epoxy reports 10 * major + minor, so a desktop 3.2 context yields 32 and is refused.
        if (epoxy_gl_version() < (gles ? 30 : 33)) {
            error = "OpenGL " + std::string(gles ? "ES 3.0" : "3.3") + " needed, context offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        GLint max_samples = 0, max_rb = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_rb);
        samples = std::clamp(options.msaa_samples, 0, int(max_samples));
        max_size = max_rb;
        if (!mesh_program.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, gles, error) ||
            !depth_program.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, gles, error) ||
            !meshes.init(error) || !effects.init(gles, error) || !ui.init(gles, error))
            return false;
        if (!shadow.init(std::clamp(options.shadow_map_size, 256, max_rb), error)) return false;
        text = std::make_unique<gl::TextCache>(options.font_dir, options.text_cache_entries);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLenum e = glGetError();
        if (e != GL_NO_ERROR) {
            error = std::string("GL error during set-up: ") + gl::error_name(e);
            return false;
        }
        return true;
    }

    // Needs shadow.fit and meshes.prepare to have run for this frame. Only opaque batches are
    // drawn, so blended meshes cast no shadow.
    void draw_shadow_map(gl::DrawCounter& counter) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
        glViewport(0, 0, shadow.size, shadow.size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the sun so that lit surfaces do not shadow themselves
        // through rounding.
        glPolygonOffset(1.5f, 3.0f);
        depth_program.use();
        glUniformMatrix4fv(depth_program.uniform("u_light_view_proj"), 1, GL_FALSE, shadow.light_view_proj.m);
        meshes.draw_opaque(counter, false);  // both faces: thin and open meshes cast too
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void bind_mesh_program(const RenderFrame& f, const Mat4& view_proj, bool shadows_on) {
        const gl::Program& p = mesh_program;
        p.use();
        glUniformMatrix4fv(p.uniform("u_view_proj"), 1, GL_FALSE, view_proj.m);
        glUniformMatrix4fv(p.uniform("u_light_view_proj"), 1, GL_FALSE, shadow.light_view_proj.m);
        Vec3 to_sun = (-f.light.direction).normalized();
        if (to_sun.sqr_length() == 0) to_sun = Vec3::up();
        set3(p.uniform("u_light_dir"), to_sun);
        set3(p.uniform("u_light_color"), rgb(f.light.color, f.light.intensity));
        set3(p.uniform("u_ambient"), rgb(f.light.ambient));
        set3(p.uniform("u_sky_horizon"), rgb(f.sky.horizon));
        set3(p.uniform("u_camera_pos"), f.camera.position);
        glUniform2f(p.uniform("u_fog"), f.sky.fog_start, f.sky.fog_end);
        // Zero strength also covers the frames where the map was not redrawn and may still hold
        // old depths.
        glUniform1f(p.uniform("u_shadow_strength"), shadows_on ? std::clamp(f.shadows.strength, 0.0f, 1.0f) : 0.0f);
        glUniform1f(p.uniform("u_shadow_texel"), 1.0f / float(shadow.size));
        glUniform1i(p.uniform("u_shadow_map"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow.texture);
        // Back to unit 0, so later texture binds that assume it don't displace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }

    // Draws the whole frame into `scene`; false if the target cannot be made.
    bool draw(const RenderFrame& f, int w, int h, std::string& error) {
        auto t0 = std::chrono::steady_clock::now();
        stats = count_frame(f);
        if (w <= 0 || h <= 0 || w > max_size || h > max_size) {
            error = "render size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." +
                    std::to_string(max_size);
            return false;
        }
        if (!scene.ensure(w, h, samples, true, error)) return false;
        gl::DrawCounter counter;
        text->begin_frame();
        const float aspect = float(w) / float(h);
        const Mat4 view_proj = projection_matrix(f.camera, aspect) * view_matrix(f.camera);
        meshes.prepare(f.meshes, f.camera);

        const bool shadows_on = f.shadows.enabled && f.shadows.strength > 0 && !f.meshes.empty();
        if (shadows_on) {
            shadow.fit(f);
            draw_shadow_map(counter);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glViewport(0, 0, w, h);
        // glClear obeys the depth write mask, so writes must be on first.
        glDepthMask(GL_TRUE);
        glClearColor(f.sky.horizon.r, f.sky.horizon.g, f.sky.horizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Must come before the meshes: it ignores depth and would paint over them.
        effects.draw_sky(f, aspect, counter);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        bind_mesh_program(f, view_proj, shadows_on);
        meshes.draw_opaque(counter, true);
        effects.draw_blob_shadows(f.blob_shadows, view_proj, counter);
        if (meshes.has_transparent()) {
            // The blob pass may have bound its own program, so the mesh program is set again.
            bind_mesh_program(f, view_proj, shadows_on);
            glEnable(GL_BLEND);
            // Separate alpha factors keep an opaque target opaque: source 0.5 over 1 gives 0.5 + 1
            // * 0.5 = 1, where reusing GL_SRC_ALPHA would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            meshes.draw_transparent(counter);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        effects.draw_particles(f, view_proj, counter);
        ui.draw(f.ui, w, h, *text, counter);

        stats.draw_calls = counter.calls;
        stats.mesh_batches = meshes.batch_count();
        stats.low_detail_meshes = meshes.low_detail_count();
        // Time spent issuing commands; GL may still be executing them, and the blit comes later.
        stats.cpu_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return true;
    }

    // Resolves multisampling on the way when samples > 0, which calls for equal source and target
    // rectangles. Changes both the read and the draw framebuffer binding, so callers bind what
    // they need next.
    void blit_to(GLuint dst) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
        glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (!impl->init(error)) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::render(const RenderFrame& frame, int width, int height) {
    std::string error;
    if (!impl_->draw(frame, width, height, error)) {
        // Once per distinct problem: a minimised window asks for 0x0 every frame.
        if (error != impl_->last_render_error) std::fprintf(stderr, "GlRenderer: %s\n", error.c_str());
        impl_->last_render_error = error;
        return;
    }
    // A good frame resets the memory, so the same problem is reported again if it returns.
    impl_->last_render_error.clear();
    impl_->blit_to(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::read_pixels(const RenderFrame& frame, int width, int height, Image& out, std::string& error) {
    // Drains errors left by earlier calls, so the check at the end speaks for this frame alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!impl_->draw(frame, width, height, error)) return false;
    // glReadPixels can't read a multisampled framebuffer, so the image goes through a
    // single-sample one.
    if (!impl_->resolve.ensure(width, height, 0, false, error)) return false;
    impl_->blit_to(impl_->resolve.fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->resolve.fbo);
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; Image rows start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends; with height 5, rows 0 and 1 trade with 4 and 3 and row 2 stays
    // put.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &out.rgba[y * row];
        std::uint8_t* b = &out.rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error = std::string("GL error while rendering: ") + gl::error_name(e);
        // The image is already filled at this point, so callers must go by the return value.
        return false;
    }
    return true;
}

// Sizes are rounded to whole pixels, so 15.6 is measured as 16.
Vec2 GlRenderer::measure_text(std::string_view text, float pixel_size, bool bold) {
    return impl_->text->measure(text, static_cast<int>(std::lround(pixel_size)), bold);
}

// Refers to storage that the next draw overwrites; copy it to keep a frame's numbers.
const FrameStats& GlRenderer::stats() const { return impl_->stats; }
size_t GlRenderer::cached_text_count() const { return impl_->text->size(); }
long GlRenderer::text_rasterisations() const { return impl_->text->misses(); }

std::string GlRenderer::describe() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

}  // namespace engine::render
