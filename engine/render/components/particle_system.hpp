#pragma once
// A simple burst effect (confetti, dust, splashes), simulated with the scaled frame delta.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// Burst of count particles with a lifetime, start speed, size, colour and gravity; play() restarts.
// Fields: count, lifetime, startSpeed, startSize, color, color2, gravity, spread, shape ("puff" | "sparkle"),
// playOnAwake (plays on every enable, so pooled effects restart when reactivated), loop.
class ParticleSystem : public Component {
public:
    int count = 30;
    float lifetime = 1.5f;
    float start_speed = 5;
    float start_size = 0.2f;
    Color color{1, 0.8f, 0.2f, 1};
    Color color2{1, 0.3f, 0.6f, 1};       // each particle picks a colour between color and color2
    float gravity = 9.81f;                // downward acceleration in m/s^2
    float spread = 45;                    // cone half-angle in degrees around the object's up axis
    std::string shape = "puff";
    bool play_on_awake = false;
    bool loop = false;                    // a looping system bursts again when the last burst ends

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float size = 0;
        Color color;
    };

    void play();
    void stop();
    bool is_playing() const { return playing_; }
    // Seconds one burst lasts.
    float duration() const { return lifetime; }
    // Advances the burst by dt seconds (the render service calls it in the animation phase);
    // `visual` false only keeps the clock (nothing draws the particles).
    void simulate(float dt, bool visual = true);
    bool sparkle() const { return sparkle_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void awake() override;
    void on_enable() override;
    template <class R>
    static void reflect(R& r) {
        r.field("count", &ParticleSystem::count)
            .field("lifetime", &ParticleSystem::lifetime)
            .field("startSpeed", &ParticleSystem::start_speed)
            .field("startSize", &ParticleSystem::start_size)
            .field("color", &ParticleSystem::color)
            .field("color2", &ParticleSystem::color2)
            .field("gravity", &ParticleSystem::gravity)
            .field("spread", &ParticleSystem::spread)
            .field("playOnAwake", &ParticleSystem::play_on_awake)
            .field("shape", &ParticleSystem::shape)
            .field("loop", &ParticleSystem::loop)
            .method("play", &ParticleSystem::play)
            .method("stop", &ParticleSystem::stop);
    }

private:
    void burst();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    uint32_t seed_ = 0;
    bool sparkle_ = false;
    bool spawned_ = false;  // the burst's particles exist (false while only the clock runs)
};

}  // namespace engine
