/*
 * Builds view and projection matrices and chains them to turn a world point into window pixels.
 */
#include "engine/render/camera_math.hpp"

namespace engine::render {

Mat4 view_matrix(Vec3 position, Quat rotation) {
    Mat4 v = Mat4::trs(position, rotation.normalized(), Vec3::one()).inverse_affine();
    // Mirror Z: left-handed world looking +Z becomes right-handed eye space looking -Z.
    for (int col = 0; col < 4; ++col) v.m[col * 4 + 2] = -v.m[col * 4 + 2];
    return v;
}

Mat4 projection_matrix(const Camera& c, float aspect) {
    return Mat4::perspective(c.fov_y_deg, aspect > 0 ? aspect : 1.0f, c.near_z, c.far_z);
}

bool world_to_screen(const Camera& c, int width, int height, Vec3 world, Vec2& out_pixels) {
    if (width <= 0 || height <= 0) return false;
    Mat4 vp = projection_matrix(c, float(width) / float(height)) * view_matrix(c);
    const float* m = vp.m;
    float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    // Rejected before the division by w below.
    if (w <= 1e-6f) return false;
    // The centre, x/w = y/w = 0, lands on (640, 360) in a 1280x720 window; y is flipped because
    // pixels count downwards.
    out_pixels = {(x / w * 0.5f + 0.5f) * width, (1.0f - (y / w * 0.5f + 0.5f)) * height};
    return true;
}

}  // namespace engine::render
