#pragma once
// A live scene's physics copied onto a plain Bullet world, for the benchmarks: the same
// shapes, poses, masses, flags and filters, stepped with one stepSimulation per step and
// the manifold walk a Bullet user would write. Kinematic bodies keep moving at the
// velocity they had when copied. The source PhysicsWorld owns the shapes and must outlive
// the copy. Measurement only; game code never uses it.
#include <cstddef>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine::physics {

class PhysicsWorld;

class RawBulletReplica {
public:
    explicit RawBulletReplica(const PhysicsWorld& source);
    ~RawBulletReplica();
    RawBulletReplica(const RawBulletReplica&) = delete;
    RawBulletReplica& operator=(const RawBulletReplica&) = delete;

    // The copy of a source body, or -1 when the body was not copied.
    int body_index(BodyId body) const;
    // Steers a copied body: the horizontal velocity, keeping the vertical one.
    void set_horizontal_velocity(int body, Vec3 velocity);
    // One fixed step and the pair bookkeeping.
    void step(float h);
    size_t body_count() const;
    size_t object_count() const;
    // Pairs touching after the last step.
    size_t touching_pairs() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::physics
