/*
 * Implements the vector, rotation, colour and matrix operations as functions that keep no shared
 * state. Many of them test for near-zero lengths or determinants first and return a fallback such
 * as identity, because a division would give infinities or NaN. Rotations are quaternions built
 * from half angles, and trs turns one into matrix columns. In both quaternion and matrix products
 * the right operand acts first.
 */
#include "engine/core/math.hpp"

#include <cstdio>
#include <cstring>

namespace engine {

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    Vec3 d = target - current;
    float l = d.length();
    // Returning the target itself avoids overshoot and leaves no rounding residue. The zero test
    // also prevents 0/0 when max_delta is negative.
    if (l <= max_delta || l == 0.0f) return target;
    return current + d / l * max_delta;
}

float angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.sqr_length() * b.sqr_length());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// The sign tells whether the cross product points along `axis`: from +X to +Y about +Z gives 90,
// about -Z it gives -90.
float signed_angle(Vec3 a, Vec3 b, Vec3 axis) {
    float u = angle(a, b);
    return dot(axis, cross(a, b)) < 0 ? -u : u;
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    float la = a.length(), lb = b.length();
    // A vector of almost no length has no direction to turn, so the blend is a straight line.
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    // Length is blended apart from direction: lengths 1 and 3 at t = 0.5 give 2.
    float len = la + (lb - la) * t;
    float d = std::clamp(dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d);
    // Nearly parallel vectors have a cross product too small to serve as a rotation axis.
    if (theta < 1e-5f) return lerp(na, nb, t).normalized() * len;
    Vec3 axis = cross(na, nb);
    if (axis.sqr_length() < 1e-12f) {
        // Opposite directions: turn about any axis perpendicular to a.
        axis = std::fabs(na.x) < 0.9f ? cross(na, Vec3::right()) : cross(na, Vec3::up());
    }
    Quat q = Quat::angle_axis(theta * t * kRad2Deg, axis.normalized());
    return (q * na) * len;
}

float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-8 rounds to exactly 360 after the addition, which would break
    // the half-open range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// From 350 to 10 the raw difference is -340, and adding 360 gives the short way, 20. Exactly -180
// becomes 180.
float delta_angle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat Quat::angle_axis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    // Quaternions store half the angle: 90 degrees about +Y gives roughly (0, 0.707, 0, 0.707).
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
    Quat qx = angle_axis(x_deg, Vec3::right());
    Quat qy = angle_axis(y_deg, Vec3::up());
    Quat qz = angle_axis(z_deg, Vec3::forward());
    return qy * qx * qz;
}

// Expects orthonormal axes. Each branch takes the root of the component that is large enough to
// divide by, then derives the others from sums or differences of opposite matrix entries. For a
// half turn about Y the diagonal is (-1, 1, -1) and the trace -1, so the m11 branch gets s = 4 and
// y = 1.
static Quat from_basis(Vec3 xa, Vec3 ya, Vec3 za) {
    // Columns of the rotation matrix are the rotated basis vectors.
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::look_rotation(Vec3 f, Vec3 up) {
    Vec3 z = f.normalized();
    if (z.sqr_length() == 0.0f) return identity();
    Vec3 x = cross(up, z).normalized();
    // With `up` parallel to the view direction no right axis exists, so the shortest turn from +Z
    // is used and the roll is whatever that gives.
    if (x.sqr_length() == 0.0f) return from_to(Vec3::forward(), z);
    Vec3 y = cross(z, x);
    return from_basis(x, y, z);
}

// The vector (cross, 1 + dot) lies halfway between no turn and the double turn, so normalising it
// yields the half angle without trigonometry. From +X to +Y it is (0, 0, 1, 1), a 90 degree turn
// about Z. A zero input ends up as identity.
Quat Quat::from_to(Vec3 a, Vec3 b) {
    Vec3 na = a.normalized(), nb = b.normalized();
    float d = dot(na, nb);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions both the cross product and 1 + dot vanish, so a perpendicular axis
    // is chosen explicitly; +Y replaces +X when the vector itself lies along X.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = cross(Vec3::right(), na);
        if (axis.sqr_length() < 1e-6f) axis = cross(Vec3::up(), na);
        return angle_axis(180.0f, axis);
    }
    Vec3 c = cross(na, nb);
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::euler_angles() const {
    // This is the sine of the X angle; the clamp below absorbs rounding beyond 1.
    float sx = 2.0f * (w * x - y * z);
    float ex = std::asin(std::clamp(sx, -1.0f, 1.0f));
    float ey, ez;
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: all of the roll goes into yaw.
        ez = 0.0f;
        // At X = 90 only the difference of Y and Z can be recovered: euler(90, 30, 10) reads back
        // as (90, 20, 0).
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    } else {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n < 1e-12f) return identity();
    // Dividing by the squared length makes this correct for non-unit quaternions too; for unit
    // ones it equals the conjugate.
    return {-x / n, -y / n, -z / n, w / n};
}

// Expects a unit quaternion; another length would distort the vector as well as turn it.
Vec3 operator*(Quat q, Vec3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Vec3 Quat::forward() const { return *this * Vec3::forward(); }
Vec3 Quat::right() const { return *this * Vec3::right(); }
Vec3 Quat::up() const { return *this * Vec3::up(); }

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Angles below
    // about 0.16 degrees come out as 0, which lets rotate_towards land exactly on its target.
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // Negating b keeps its rotation but selects the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Close to 1 the sine below approaches zero, and a normalised lerp is nearly identical there.
    if (d > 0.9995f) return lerp(a, b, t);
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat rotate_towards(Quat from, Quat to, float max_deg) {
    float a = angle(from, to);
    if (a <= 1e-4f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3. A negative limit is clamped to 0 by slerp,
    // so it never turns away.
    return slerp(from, to, std::min(1.0f, max_deg / a));
}

Color Color::lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Color::parse_hex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form is opaque. `out` is written only after all digits
    // parse; "#ff8000" gives about (1, 0.5, 0, 1).
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Scales first, then rotates, then translates: the first three columns are the scaled, rotated
// axes and the last is the position.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Vec3 xa = r * Vec3{s.x, 0, 0}, ya = r * Vec3{0, s.y, 0}, za = r * Vec3{0, 0, s.z};
    Mat4 o;
    o.m[0] = xa.x; o.m[1] = xa.y; o.m[2] = xa.z; o.m[3] = 0;
    o.m[4] = ya.x; o.m[5] = ya.y; o.m[6] = ya.z; o.m[7] = 0;
    o.m[8] = za.x; o.m[9] = za.y; o.m[10] = za.z; o.m[11] = 0;
    o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
    return o;
}

Mat4 Mat4::perspective(float fov_y_deg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fov_y_deg * kDeg2Rad * 0.5f);
    Mat4 o;
    // A new Mat4 is identity, and its m[15] of 1 would corrupt the w computed here.
    std::memset(o.m, 0, sizeof o.m);
    o.m[0] = t / aspect;
    o.m[5] = t;
    o.m[10] = (f + n) / (n - f);
    // Visible points have negative view z, and m[11] copies -z into w. After the divide, z = -n
    // maps to -1 and z = -f to 1.
    o.m[11] = -1;
    o.m[14] = 2 * f * n / (n - f);
    return o;
}

// Fills in only what differs from identity. With l = 0 and r = 800, x = 0 maps to -1 and x = 800
// to 1.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + r] * b.m[c * 4 + k];
            o.m[c * 4 + r] = s;
        }
    return o;
}

// Treats the point as having w = 1 and does no perspective divide, so it suits affine matrices.
Vec3 Mat4::transform_point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::inverse_affine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float* a = m;
    float c00 = a[5] * a[10] - a[9] * a[6], c01 = a[9] * a[2] - a[1] * a[10], c02 = a[1] * a[6] - a[5] * a[2];
    float c10 = a[8] * a[6] - a[4] * a[10], c11 = a[0] * a[10] - a[8] * a[2], c12 = a[4] * a[2] - a[0] * a[6];
    float c20 = a[4] * a[9] - a[8] * a[5], c21 = a[8] * a[1] - a[0] * a[9], c22 = a[0] * a[5] - a[4] * a[1];
    float det = a[0] * c00 + a[4] * c01 + a[8] * c02;
    Mat4 o;
    // A flattened matrix, for example one with a zero scale axis, has no inverse, so identity is
    // returned.
    if (std::fabs(det) < 1e-20f) return o;
    float id = 1.0f / det;
    o.m[0] = c00 * id; o.m[1] = c01 * id; o.m[2] = c02 * id; o.m[3] = 0;
    o.m[4] = c10 * id; o.m[5] = c11 * id; o.m[6] = c12 * id; o.m[7] = 0;
    o.m[8] = c20 * id; o.m[9] = c21 * id; o.m[10] = c22 * id; o.m[11] = 0;
    Vec3 t{a[12], a[13], a[14]};
    // The inverse translation is the original one negated and passed through the inverted 3x3
    // part, which must therefore be filled first.
    o.m[12] = -(o.m[0] * t.x + o.m[4] * t.y + o.m[8] * t.z);
    o.m[13] = -(o.m[1] * t.x + o.m[5] * t.y + o.m[9] * t.z);
    o.m[14] = -(o.m[2] * t.x + o.m[6] * t.y + o.m[10] * t.z);
    o.m[15] = 1;
    return o;
}

}  // namespace engine
