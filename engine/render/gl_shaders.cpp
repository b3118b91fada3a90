/*
 * GLSL source strings for six programs, each a vertex and fragment pair: lit meshes, shadow depth,
 * sky, ground blobs, particles and UI. Within a pair, data flows from attributes through the
 * vertex outputs into fragment inputs of the same name and type, so both strings must change
 * together. Attribute locations are fixed in the text, and the code that sets up vertex arrays has
 * to use the same numbers. Uniforms are looked up by name, so renaming one here also means
 * changing the C++ that sets it.
 */
#include "engine/render/gl_shaders.hpp"

namespace engine::render::shaders {

// The model matrix arrives per instance as four columns in locations 2 to 5. The cofactor matrix
// keeps normals perpendicular under uneven scale: stretching x by 2 turns (1, 1, 0) into (1, 2,
// 0), leaning away from the stretched axis. A mirrored matrix has a negative determinant, and the
// sign flip turns its normals outward again. v_local is scaled by the column lengths but not
// rotated or moved, so pattern cells keep their size on a stretched mesh and travel with it.
// v_normal leaves here unnormalised.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_color2;
layout(location = 8) in vec4 i_pattern;  // id, cell size, offset x, offset z
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_local_normal;
out vec4 v_color;
out vec4 v_color2;
flat out vec4 v_pattern;
out vec4 v_light_pos;
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec3 c0 = i_m0.xyz, c1 = i_m1.xyz, c2 = i_m2.xyz;
    // Cofactor matrix: the exact normal transform for any scale or shear, up to sign.
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float det = dot(c0, cross(c1, c2));
    vec4 world = m * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = cof * a_normal * (det < 0.0 ? -1.0 : 1.0);
    v_local = a_pos * vec3(length(c0), length(c1), length(c2));
    v_local_normal = a_normal;
    v_color = i_color;
    v_color2 = i_color2;
    v_pattern = i_pattern;
    // Normal offset keeps lit faces from shadowing themselves.
    v_light_pos = u_light_view_proj * vec4(world.xyz + normalize(v_normal) * 0.04, 1.0);
    gl_Position = u_view_proj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_local_normal;
in vec4 v_color;
in vec4 v_color2;
flat in vec4 v_pattern;
in vec4 v_light_pos;
uniform vec3 u_light_dir;    // towards the sun
uniform vec3 u_light_color;  // colour * intensity
uniform vec3 u_ambient;
uniform vec3 u_sky_horizon;
uniform vec3 u_camera_pos;
uniform vec2 u_fog;          // start, end
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;  // 0 disables the lookup
uniform float u_shadow_texel;
out vec4 o_color;

// Anti-aliased square wave: 0 on the first half of each unit period, 1 on the second.
float square(float t) {
    float w = max(fwidth(t), 1e-4);
    return clamp((abs(fract(t) - 0.5) - 0.25) / w + 0.5, 0.0, 1.0);
}

float tri(float t) { return abs(fract(t) - 0.5) * 2.0; }

// Planar coordinates on the face most aligned with the local normal.
vec2 face_coords(vec3 q, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return q.xz;
    if (a.x >= a.z) return q.zy;
    return q.xy;
}

float pattern_mask(int id, vec3 q, vec3 n) {
    if (id == 1) return square(q.y * 0.5);
    if (id == 2) return square(q.x * 0.5);
    if (id == 3) return square(q.z * 0.5);
    if (id == 4) return square((q.x + q.y + q.z) * 0.35);
    if (id == 5) return square((q.y + 0.6 * tri((q.x + q.z) * 0.5)) * 0.5);
    if (id == 6) {
        vec2 p = face_coords(q, n) * 0.5;
        vec2 c = p + vec2(0.5 * floor(mod(floor(p.y), 2.0)), 0.0);  // staggered rows
        float d = length(fract(c) - 0.5);
        float w = max(fwidth(d), 1e-4);
        return 1.0 - clamp((d - 0.3) / w + 0.5, 0.0, 1.0);
    }
    if (id == 7) {
        float a = square(q.x * 0.5), b = square(q.y * 0.5), c = square(q.z * 0.5);
        float ab = a + b - 2.0 * a * b;
        return ab + c - 2.0 * ab * c;
    }
    return 0.0;
}

float shadow_lit() {
    if (u_shadow_strength <= 0.0) return 1.0;
    vec3 p = v_light_pos.xyz / v_light_pos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = u_shadow_texel;
    float s = texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * t, p.z)) +
              texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * t, p.z)) +
              texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * t, p.z)) +
              texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * t, p.z));
    return s * 0.25;
}

void main() {
    vec3 q = v_local / max(v_pattern.y, 1e-3);
    q.x += v_pattern.z;
    q.z += v_pattern.w;
    float mask = pattern_mask(int(v_pattern.x + 0.5), q, v_local_normal);
    vec3 base = mix(v_color.rgb, v_color2.rgb, mask);

    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_camera_pos - v_world);
    float ndl = dot(n, u_light_dir);
    float lit = mix(1.0, shadow_lit(), u_shadow_strength);
    // Wrapped lambert: the terminator is soft, like a toy under a big softbox.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0) * lit;
    vec3 ground = u_ambient * vec3(0.78, 0.7, 0.62);
    vec3 hemi = mix(ground, u_ambient, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 h = normalize(u_light_dir + v);
    float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.22 * lit * step(0.0, ndl);

    vec3 color = base * (hemi + diffuse * u_light_color) + specular * u_light_color;
    color += rim * 0.28 * mix(base, u_sky_horizon, 0.5);

    float dist = length(u_camera_pos - v_world);
    if (u_fog.y > u_fog.x) color = mix(color, u_sky_horizon, clamp((dist - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0));
    o_color = vec4(color, v_color.a);
}
)";

// Position and matrix columns use the same locations as kMeshVertex, so the same vertex and
// instance data can feed both programs; location 1 is skipped because depth needs no normal. The
// normal offset is absent here and applied only at lookup in the mesh shader. The brackets make
// this two matrix-vector products instead of a full matrix product per vertex.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
uniform mat4 u_light_view_proj;
void main() {
    gl_Position = u_light_view_proj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

// Depth is written by the fixed pipeline, so there is nothing to output. The empty stage still has
// to exist because OpenGL ES 3.0 does not link a program without a fragment shader.
const char* const kDepthFragment = R"(
void main() {}
)";

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle whose clipped part is
// exactly the screen. With z equal to w the depth is 1.0, the far plane, so a GL_LESS test against
// a buffer cleared to 1.0 would reject it.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    // One triangle covering the screen, no vertex buffer needed.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rebuilds the view ray of each pixel from the camera axes, which must be perpendicular unit
// vectors for the field of view to hold. Both gradient branches give u_horizon at up = 0, so there
// is no seam there. The upper one climbs fast near the horizon, about 0.44 of the way at up =
// 0.25, while the lower one is complete at up = -0.25. The sun is a tight lobe (power 400) plus a
// wide glow (power 12).
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec2 u_tan_half;  // tan(fov_x / 2), tan(fov_y / 2)
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_sun_dir;   // towards the sun
uniform vec3 u_sun_color;
out vec4 o_color;
void main() {
    vec3 d = normalize(u_forward + u_right * v_ndc.x * u_tan_half.x + u_up * v_ndc.y * u_tan_half.y);
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(u_horizon, u_top, pow(up, 0.6))
                       : mix(u_horizon, u_horizon * vec3(0.82, 0.86, 0.9), clamp(-up * 4.0, 0.0, 1.0));
    float sun = max(dot(d, u_sun_dir), 0.0);
    c += u_sun_color * (pow(sun, 400.0) * 0.6 + pow(sun, 12.0) * 0.12);
    o_color = vec4(c, 1.0);
}
)";

// The quad lies flat in the XZ plane whatever the slope beneath it, with a_corner.y running along
// world Z. Raising it by 0.02 keeps it from flickering against a floor at the same height.
const char* const kBlobVertex = R"(
layout(location = 0) in vec2 a_corner;     // -1..1
layout(location = 1) in vec4 i_pos_radius;
layout(location = 2) in float i_opacity;
uniform mat4 u_view_proj;
out vec2 v_corner;
out float v_opacity;
void main() {
    v_corner = a_corner;
    v_opacity = i_opacity;
    vec3 p = i_pos_radius.xyz + vec3(a_corner.x, 0.0, a_corner.y) * i_pos_radius.w + vec3(0.0, 0.02, 0.0);
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

// Full opacity holds out to 0.3 of the radius, is half gone at 0.65 and reaches zero at 1. The
// quad's corners, at distance 1.41, are therefore fully transparent and the square shows as a
// disc.
const char* const kBlobFragment = R"(
in vec2 v_corner;
in float v_opacity;
out vec4 o_color;
void main() {
    float d = length(v_corner);
    float a = v_opacity * (1.0 - smoothstep(0.3, 1.0, d));
    o_color = vec4(0.0, 0.0, 0.0, a);  // blended as dst * (1 - a)
}
)";

// For round particles i_pos_size.w is the full width, while a sparkle uses it as the half width:
// size 0.4 gives a quad 0.4 or 0.8 across. u_cam_right and u_cam_up must be unit vectors, or that
// size changes.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;     // -1..1
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
layout(location = 3) in float i_shape;
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
out vec2 v_corner;
out vec4 v_color;
flat out float v_shape;
out vec3 v_world;
void main() {
    v_corner = a_corner;
    v_color = i_color;
    v_shape = i_shape;
    float r = i_pos_size.w * (i_shape > 0.5 ? 1.0 : 0.5);  // sparkle rays reach past the core
    vec3 p = i_pos_size.xyz + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * r;
    v_world = p;
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

// A round particle is shaded as a half sphere whose normal is rebuilt from the quad corner, with
// brightness from 0.7 to 1.1. In a sparkle the product c.x * c.y is zero along the axes and grows
// quickly off them, which leaves four thin rays. Fog is mixed in before the multiplication by
// alpha, so it cannot tint transparent parts. Blending must use GL_ONE as the source factor, since
// the colour is already multiplied; an opaque sparkle then adds its whole colour but hides only
// 35% of what lies behind.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
flat in float v_shape;
in vec3 v_world;
uniform vec3 u_light_view;  // towards the sun, in the quad's right/up/towards-camera basis
uniform vec3 u_camera_pos;
uniform vec3 u_sky_horizon;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
    float d = length(v_corner);
    vec3 rgb;
    float a;
    if (v_shape < 0.5) {
        if (d > 1.0) discard;
        vec3 n = vec3(v_corner, sqrt(max(1.0 - d * d, 0.0)));
        float shade = 0.7 + 0.4 * max(dot(n, u_light_view), 0.0);
        rgb = v_color.rgb * shade;
        a = v_color.a * (1.0 - smoothstep(0.75, 1.0, d));
    } else {
        // Four-point star with a white-hot core; mostly additive.
        vec2 c = abs(v_corner);
        float rays = max(0.0, 1.0 - (c.x * c.y) * 40.0 - d * 0.9);
        float core = 1.0 - smoothstep(0.0, 0.3, d);
        float s = clamp(rays + core, 0.0, 1.0);
        rgb = mix(v_color.rgb, vec3(1.0), core * 0.7);
        a = v_color.a * s;
    }
    float dist = length(u_camera_pos - v_world);
    if (u_fog.y > u_fog.x) rgb = mix(rgb, u_sky_horizon, clamp((dist - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0));
    // Premultiplied: sparkles keep less coverage than colour so they glow.
    o_color = vec4(rgb * a, v_shape < 0.5 ? a : a * 0.35);
}
)";

// Pixel (0, 0) maps to clip position (-1, 1) and (width, height) to (1, -1), which flips Y. The
// shape values are flat, so the vertices of a quad must carry equal copies; a_local is
// interpolated to give each fragment its offset from the centre.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_pos;      // pixels, origin top-left
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;    // pixels from the shape's centre
layout(location = 4) in vec4 a_shape;    // half width, half height, corner radius, outline width
layout(location = 5) in vec4 a_outline;
layout(location = 6) in float a_textured;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_shape;
flat out vec4 v_outline;
flat out float v_textured;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    v_outline = a_outline;
    v_textured = a_textured;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Text takes its colour from the vertex and only alpha from the texture. For shapes d is negative
// inside and 0 on the edge: with half size 50 x 20 and radius 8, the point (50, 0) gives q = (8,
// -12) and d = 0, so fill is 0.5. The outline grows inwards: at width 2, d = -1 shows the outline
// colour and d = -3 the fill colour. Alpha is not premultiplied.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec4 v_shape;
flat in vec4 v_outline;
flat in float v_textured;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    float coverage = texture(u_tex, v_uv).a;
    if (v_textured > 0.5) {
        o_color = vec4(v_color.rgb, v_color.a * coverage);
        return;
    }
    // Signed distance to a rounded box, in pixels.
    vec2 q = abs(v_local) - (v_shape.xy - vec2(v_shape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.z;
    float fill = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = v_color;
    if (v_shape.w > 0.0) c = mix(v_outline, v_color, clamp(0.5 - (d + v_shape.w), 0.0, 1.0));
    o_color = vec4(c.rgb, c.a * fill);
}
)";

}  // namespace engine::render::shaders
