#pragma once
// Internal to engine/render: the built-in meshes on the GPU and the instanced batches
// that draw a frame's MeshDraw list (one draw call per mesh kind and facing, plus runs of
// blended objects sorted back to front).
#include <array>
#include <string>
#include <vector>

#include "engine/render/gl_common.hpp"
#include "engine/render/render_frame.hpp"

namespace engine::render::gl {

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Uploads every MeshKind once.
    bool init(std::string& error);
    // Sorts the draws into batches (round meshes small on screen take the coarse level)
    // and uploads their instance data.
    void prepare(const std::vector<MeshDraw>& draws, const Camera& camera);
    // Draws the opaque batches with whatever program is bound (lit or depth-only).
    void draw_opaque(DrawCounter& counter, bool cull);
    // Draws the blended objects, farthest first.
    void draw_transparent(DrawCounter& counter);
    int batch_count() const { return static_cast<int>(opaque_.size() + transparent_.size()); }
    // Instances drawn with the coarse level in the last prepare().
    int low_detail_count() const { return low_detail_count_; }
    bool has_transparent() const { return !transparent_.empty(); }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei index_count = 0;
    };
    struct Batch {
        MeshKind mesh;
        int detail;      // index into MeshDetail
        bool mirrored;   // negative determinant: winding flips
        int first = 0;   // first instance in the instance buffer
        int count = 0;
    };
    void draw_batch(const Batch& b, DrawCounter& counter);

    std::array<std::array<GpuMesh, 2>, static_cast<size_t>(MeshKind::Count)> meshes_{};
    GLuint instance_vbo_ = 0;
    size_t instance_capacity_ = 0;
    std::vector<float> staging_;
    std::vector<int> order_, blended_;
    std::vector<Batch> opaque_, transparent_;
    std::vector<int> keys_;
    int low_detail_count_ = 0;
};

}  // namespace engine::render::gl
