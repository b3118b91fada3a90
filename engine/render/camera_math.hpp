#pragma once
// Camera matrices. The world is left-handed (camera looks along +Z); OpenGL clip space
// expects a right-handed eye space looking along -Z, so the view matrix mirrors Z. This
// is the only place the handedness flips.
#include "engine/core/math.hpp"
#include "engine/render/render_frame.hpp"

namespace engine::render {

// World -> right-handed eye space (x right, y up, looking along -Z).
Mat4 view_matrix(Vec3 position, Quat rotation);
inline Mat4 view_matrix(const Camera& c) { return view_matrix(c.position, c.rotation); }

// Eye space -> OpenGL clip space for the camera's vertical fov at this aspect (width / height).
Mat4 projection_matrix(const Camera& c, float aspect);

// Projects a world point to window pixels (origin top-left, +Y down). False when the
// point is behind the camera. Used for name tags and pointers over runners.
bool world_to_screen(const Camera& c, int width, int height, Vec3 world, Vec2& out_pixels);

}  // namespace engine::render
