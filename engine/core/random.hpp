#pragma once
// The one seeded random source of the simulation. The algorithm is our own
// (xoshiro128**), so draws are the same on every standard library.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    uint32_t next_u32();
    // Whole-number draw in [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    // Real draw in [lo, hi], both bounds included.
    float range(float lo, float hi);
    // Real draw in [0, 1].
    float value();
    // Uniformly distributed rotation.
    Quat rotation();
    // Uniform point inside the unit sphere.
    Vec3 inside_unit_sphere();
    // Uniform point inside the unit circle.
    Vec2 inside_unit_circle();

private:
    uint32_t s_[4];
};

}  // namespace engine
