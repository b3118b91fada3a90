#pragma once
// What the raw-Bullet baselines share: a plain Bullet world set up like PhysicsWorld's
// (dbvt broadphase, sequential impulse solver) and the manifold walk a Bullet user would
// write after each step. Only the baselines include it; game code never does.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics {

struct RawBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// The pairs touching after a step (by the objects' user indices), sorted and diffed against
// the step before.
struct RawTouchingPairs {
    std::vector<uint64_t> previous, current;
    size_t changed = 0;  // pairs that began or ended in the last update

    void update(const btCollisionDispatcher& dispatcher);
};

}  // namespace engine::physics
