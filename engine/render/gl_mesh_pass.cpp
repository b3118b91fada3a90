/*
 * Turns a frame's mesh list into instanced draw calls. Setup uploads two detail levels of each
 * mesh kind; then, once per frame, prepare sorts the draws into opaque and blended batches and
 * writes one record per kept draw into a shared instance buffer. The draw methods only replay
 * those batches, so prepare must come first, and the opaque list can be replayed for several
 * passes. A batch is a run of positions in the order list, which match the positions in the
 * instance buffer.
 */
#include "engine/render/gl_mesh_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/mesh_gen.hpp"

namespace engine::render::gl {
namespace {

constexpr int kInstanceFloats = 28;  // mat4, colour, pattern colour, pattern params
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// Below this radius, as a fraction of half the screen height, round meshes use MeshDetail::Low.
constexpr float kLowDetailScreenFraction = 0.035f;

bool has_detail_levels(MeshKind k) {
    return k == MeshKind::Sphere || k == MeshKind::Capsule || k == MeshKind::Cylinder || k == MeshKind::Torus ||
           k == MeshKind::Arch;
}

// Sign of the determinant of the upper 3x3 part, stored by columns. A scale of (-1, 1, 1) gives -1
// and counts as mirrored; flipping two axes gives +1 and does not, as that is just a rotation.
bool is_mirrored(const Mat4& m) {
    const float* a = m.m;
    float det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
                a[8] * (a[1] * a[6] - a[5] * a[2]);
    return det < 0;
}

void write_instance(const MeshDraw& d, float* out) {
    std::copy(d.world.m, d.world.m + 16, out);
    const Color& c = d.color;
    const Color& c2 = d.pattern == Pattern::None ? d.color : d.pattern_color;
    float params[12] = {c.r, c.g, c.b, c.a, c2.r, c2.g, c2.b, c2.a,
                        float(d.pattern), d.pattern_scale, d.texture_offset.x, d.texture_offset.y};
    std::copy(params, params + 12, out + 16);
}

}  // namespace

MeshPass::~MeshPass() {
    for (auto& levels : meshes_)
        for (GpuMesh& m : levels) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ibo) glDeleteBuffers(1, &m.ibo);
        }
    if (instance_vbo_) glDeleteBuffers(1, &instance_vbo_);
}

bool MeshPass::init(std::string& error) {
    glGenBuffers(1, &instance_vbo_);
    for (int i = 0; i < static_cast<int>(MeshKind::Count) * 2; ++i) {
        // Index 5 gives kind 2, detail 1. Both levels are uploaded even for kinds that prepare
        // draws at detail 0 alone.
        const int k = i / 2, detail = i % 2;
        MeshData data = build_mesh(static_cast<MeshKind>(k), static_cast<MeshDetail>(detail));
        if (data.indices.empty()) {
            error = std::string("mesh generation produced nothing for ") + mesh_kind_name(static_cast<MeshKind>(k));
            return false;
        }
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (size_t i = 0; i < data.positions.size(); ++i) {
            const Vec3 &p = data.positions[i], &n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        GpuMesh& m = meshes_[k][detail];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, interleaved.size() * sizeof(float), interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // The index buffer binding is stored in the VAO, so this must happen while m.vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(std::uint32_t), data.indices.data(),
                     GL_STATIC_DRAW);
        m.index_count = static_cast<GLsizei>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
        // Only the enable flags and divisors are fixed here; draw_batch sets the pointers, because
        // their offset depends on the batch.
        for (GLuint loc = 2; loc <= 8; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

void MeshPass::prepare(const std::vector<MeshDraw>& draws, const Camera& camera) {
    const Vec3 camera_position = camera.position;
    opaque_.clear();
    transparent_.clear();
    order_.clear();
    low_detail_count_ = 0;
    const int n = static_cast<int>(draws.size());
    std::vector<int>& blended = blended_;
    blended.clear();
    // Key: mesh * 4 + detail * 2 + mirrored. Computed once per draw.
    const float tan_half = std::tan(camera.fov_y_deg * kDeg2Rad * 0.5f);
    // Skipped draws may leave a stale key behind, but their index never enters order_ or blended_,
    // so it isn't read.
    keys_.resize(draws.size());
    for (int i = 0; i < n; ++i) {
        const MeshDraw& d = draws[i];
        if (d.mesh >= MeshKind::Count) continue;  // corrupt kind: drop the draw rather than read past the table
        int detail = 0;
        if (has_detail_levels(d.mesh)) {
            const float* m = d.world.m;
            float sx = m[0] * m[0] + m[1] * m[1] + m[2] * m[2], sy = m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                  sz = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
            // Half the longest scaled axis. With scale 1 the radius is 0.5, so at a 90 degree
            // field of view (tan_half 1) the coarse level starts beyond about 14.3 units.
            float radius = 0.5f * std::sqrt(std::max({sx, sy, sz}));
            float dist = (Vec3{m[12], m[13], m[14]} - camera_position).length();
            if (radius < kLowDetailScreenFraction * dist * tan_half) {
                detail = 1;
                ++low_detail_count_;
            }
        }
        // Kind 3, coarse and mirrored packs to 12 + 2 + 1 = 15, and the batch code below unpacks
        // detail as (15 >> 1) & 1 and mirroring as 15 & 1. Mirroring is in the key because
        // front-face winding can't change inside one instanced call.
        keys_[i] = int(d.mesh) * 4 + detail * 2 + (is_mirrored(d.world) ? 1 : 0);
        (d.color.a < 0.999f ? blended : order_).push_back(i);
    }
    // Opaque draws grouped by key; stable so equal keys keep submission order.
    auto key = [&](int i) { return keys_[i]; };
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return key(a) < key(b); });
    for (int pos = 0; pos < static_cast<int>(order_.size()); ++pos) {
        int k = key(order_[pos]);
        if (opaque_.empty() || key(order_[opaque_.back().first]) != k)
            opaque_.push_back({draws[order_[pos]].mesh, (k >> 1) & 1, (k & 1) != 0, pos, 0});
        ++opaque_.back().count;
    }
    // Blended draws farthest first; consecutive equal keys still share one call.
    auto dist2 = [&](int i) {
        Vec3 p{draws[i].world.m[12], draws[i].world.m[13], draws[i].world.m[14]};
        return (p - camera_position).sqr_length();
    };
    std::stable_sort(blended.begin(), blended.end(), [&](int a, int b) { return dist2(a) > dist2(b); });
    // Keys 8, 8, 12, 8 from far to near give three batches; merging the last 8 into the first run
    // would break the depth order. Indices are appended after the opaque ones, so both lists
    // address one buffer.
    for (int i : blended) {
        int pos = static_cast<int>(order_.size());
        order_.push_back(i);
        int k = key(i);
        if (transparent_.empty() || key(order_[transparent_.back().first]) != k)
            transparent_.push_back({draws[i].mesh, (k >> 1) & 1, (k & 1) != 0, pos, 0});
        ++transparent_.back().count;
    }

    staging_.resize(order_.size() * kInstanceFloats);
    for (size_t pos = 0; pos < order_.size(); ++pos) write_instance(draws[order_[pos]], &staging_[pos * kInstanceFloats]);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    size_t bytes = staging_.size() * sizeof(float);
    // Growth at least doubles the store: with room for 10 instances (1120 bytes), an 11th makes it
    // 2240. Either branch respecifies the store, so the write below needn't wait for draws still
    // reading the old data.
    if (bytes > instance_capacity_) {
        instance_capacity_ = std::max(bytes, instance_capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instance_capacity_, nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, instance_capacity_, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
}

void MeshPass::draw_batch(const Batch& b, DrawCounter& counter) {
    const GpuMesh& m = meshes_[static_cast<size_t>(b.mesh)][b.detail];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // No base-instance draws in GL 3.3 / ES 3.0: point the instance attributes at the batch.
    const size_t base = static_cast<size_t>(b.first) * kInstanceStride;
    // A batch with first = 5 starts at byte 560, and its seven pointers run from 560 to 656 in
    // steps of 16. The pointers capture the array buffer bound above.
    for (GLuint i = 0; i < 7; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    // Meshes wind outward in the left-handed world; the view's Z mirror turns that clockwise.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    counter.elements_instanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, b.count);
}

// Leaves program, blending and depth state to the caller, which is what lets the shadow pass and
// the lit pass share it.
void MeshPass::draw_opaque(DrawCounter& counter, bool cull) {
    if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
    for (const Batch& b : opaque_) draw_batch(b, counter);
    glBindVertexArray(0);
}

void MeshPass::draw_transparent(DrawCounter& counter) {
    glEnable(GL_CULL_FACE);
    for (const Batch& b : transparent_) draw_batch(b, counter);
    glBindVertexArray(0);
}

}  // namespace engine::render::gl
