#pragma once
// Internal to engine/render: the sky gradient behind the scene, blob shadows on the
// ground and camera-facing particles in front of it.
#include <string>
#include <vector>

#include "engine/render/gl_common.hpp"
#include "engine/render/render_frame.hpp"

namespace engine::render::gl {

class EffectsPass {
public:
    EffectsPass() = default;
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    bool init(bool gles, std::string& error);
    // Fills the background; depth is left untouched.
    void draw_sky(const RenderFrame& frame, float aspect, DrawCounter& counter);
    // Darkens the ground under each blob shadow (one instanced call).
    void draw_blob_shadows(const std::vector<BlobShadow>& blobs, const Mat4& view_proj, DrawCounter& counter);
    // Blended particles, farthest first (one instanced call).
    void draw_particles(const RenderFrame& frame, const Mat4& view_proj, DrawCounter& counter);

private:
    Program sky_, blob_, particle_;
    GLuint empty_vao_ = 0;
    GLuint quad_vbo_ = 0;
    GLuint blob_vao_ = 0, blob_vbo_ = 0;
    GLuint particle_vao_ = 0, particle_vbo_ = 0;
    std::vector<float> staging_;
    std::vector<int> order_;
};

}  // namespace engine::render::gl
