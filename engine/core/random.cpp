/*
 * Turns one 128-bit state into repeatable draws: next_u32() advances the state and the other draws
 * build on it, so adding, removing or reordering a call changes what later calls return.
 */
#include "engine/core/random.hpp"

#include <cmath>

namespace engine {

static uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix64(x), b = splitmix64(x);
    s_[0] = uint32_t(a); s_[1] = uint32_t(a >> 32); s_[2] = uint32_t(b); s_[3] = uint32_t(b >> 32);
    // An all-zero state would yield zeros forever, since the step only shifts, rotates, multiplies
    // and xors.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next_u32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int lo, int hi) {
    // An empty span returns without using up a draw.
    if (hi <= lo) return lo;
    // The 64-bit subtraction holds even INT_MIN to INT_MAX. With lo 2 and hi 5 the span is 3, and
    // a draw of 0x80000000 maps to 1, giving 3.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
    uint64_t r = (uint64_t(next_u32()) * span) >> 32;
    return int(int64_t(lo) + int64_t(r));
}

// The largest draws round up to 2^32 as floats, as does the divisor, so exactly 1 can come out.
float Random::value() { return float(next_u32()) / 4294967295.0f; }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

// Points of the cube that miss the sphere are redrawn, so the number of draws used varies.
Vec3 Random::inside_unit_sphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqr_length() <= 1.0f) return p;
    }
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Quat Random::rotation() {
    // Shoemake's uniform random quaternion.
    float u1 = value(), u2 = value() * 2 * kPi, u3 = value() * 2 * kPi;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace engine
