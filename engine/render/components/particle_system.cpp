#include "engine/render/components/particle_system.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// A small private random stream: effects never draw from the world's stream, so whether
// particles are shown cannot change what the game's randomness does.
float next_unit(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

void ParticleSystem::awake() {
    sparkle_ = shape == "sparkle";
    if (!sparkle_ && shape != "puff")
        world().log("ParticleSystem on '" + game_object().name() + "': unknown shape '" + shape + "', using puff");
    // Seeded from the object's slot so two systems differ but every run is the same.
    seed_ = 0x9E3779B9u ^ (handle_id().index * 2654435761u);
    if (seed_ == 0) seed_ = 1;
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    spawned_ = false;
    particles_.clear();
}

void ParticleSystem::stop() {
    playing_ = false;
    spawned_ = false;
    particles_.clear();
}

void ParticleSystem::burst() {
    spawned_ = true;
    particles_.clear();
    int n = count < 0 ? 0 : count;
    particles_.reserve(size_t(n));
    Transform& t = transform();
    Vec3 origin = t.position();
    Quat rot = t.rotation();
    float cone = spread * kDeg2Rad;
    for (int i = 0; i < n; ++i) {
        // A direction inside the cone around the object's up axis.
        float polar = cone * std::sqrt(next_unit(seed_));
        float azimuth = 2.0f * kPi * next_unit(seed_);
        Vec3 local{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
        Particle p;
        p.position = origin;
        p.velocity = (rot * local) * (start_speed * (0.6f + 0.4f * next_unit(seed_)));
        p.size = start_size * (0.7f + 0.6f * next_unit(seed_));
        p.color = Color::lerp(color, color2, next_unit(seed_));
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt, bool visual) {
    if (!playing_) return;
    if (visual && !spawned_) burst();
    elapsed_ += dt;
    if (!visual) {
        particles_.clear();
        spawned_ = false;
    }
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.velocity *= std::max(0.0f, 1.0f - 0.8f * dt);  // a little air drag so bursts settle
        p.position += p.velocity * dt;
        p.age += dt;
    }
    if (elapsed_ >= lifetime) {
        if (loop && lifetime > 0) {
            elapsed_ = 0;
            spawned_ = false;
        } else {
            stop();
        }
    }
}

ENGINE_COMPONENT(ParticleSystem)

}  // namespace engine
