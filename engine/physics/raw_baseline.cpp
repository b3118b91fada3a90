#include "engine/physics/raw_baseline.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.hpp"

namespace engine::physics {

struct RawBulletCourse::State {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> runners;
    std::vector<uint64_t> previous, current;
    size_t changed = 0;

    ~State() {
        for (auto& r : runners) world.removeRigidBody(r.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

RawBulletCourse::RawBulletCourse(const CourseScene& scene) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    int id = 0;
    for (const CourseBox& box : scene.boxes) {
        auto shape = std::make_unique<btBoxShape>(to_bt(box.half_extents));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(box.centre)));
        object->setUserIndex(id++);
        if (box.trigger)
            object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        s.world.addCollisionObject(object.get());
        s.shapes.push_back(std::move(shape));
        s.statics.push_back(std::move(object));
    }
    const float cylinder = std::max(0.0f, scene.runner_height - 2 * scene.runner_radius);
    for (Vec3 at : scene.runners) {
        auto shape = std::make_unique<btCapsuleShape>(scene.runner_radius, cylinder);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(at)));
        body->setAngularFactor(btVector3(0, 1, 0));
        body->setDamping(0, 0.05f);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserIndex(id++);
        s.world.addRigidBody(body.get());
        s.shapes.push_back(std::move(shape));
        s.runners.push_back(std::move(body));
    }
}

RawBulletCourse::~RawBulletCourse() = default;

Vec3 RawBulletCourse::runner_velocity(size_t runner) const {
    return to_engine(state_->runners[runner]->getLinearVelocity());
}

void RawBulletCourse::set_runner_velocity(size_t runner, Vec3 velocity) {
    state_->runners[runner]->setLinearVelocity(to_bt(velocity));
}

Vec3 RawBulletCourse::runner_position(size_t runner) const {
    return to_engine(state_->runners[runner]->getWorldTransform().getOrigin());
}

void RawBulletCourse::step(float h) {
    State& s = *state_;
    s.world.stepSimulation(h, 1, h);

    s.current.clear();
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        const float limit = trigger ? 0.0f : 0.01f;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            if (manifold->getContactPoint(p).getDistance() > limit) continue;
            const uint32_t lo = uint32_t(std::min(a->getUserIndex(), b->getUserIndex()));
            const uint32_t hi = uint32_t(std::max(a->getUserIndex(), b->getUserIndex()));
            s.current.push_back((uint64_t(lo) << 32) | hi);
            break;
        }
    }
    std::sort(s.current.begin(), s.current.end());
    s.current.erase(std::unique(s.current.begin(), s.current.end()), s.current.end());
    // Pairs in one list only began or ended this step.
    size_t i = 0, j = 0, common = 0;
    while (i < s.current.size() && j < s.previous.size()) {
        if (s.current[i] == s.previous[j]) ++common, ++i, ++j;
        else if (s.current[i] < s.previous[j]) ++i;
        else ++j;
    }
    s.changed = s.current.size() + s.previous.size() - 2 * common;
    s.previous.swap(s.current);
}

size_t RawBulletCourse::touching_pairs() const { return state_->previous.size(); }
size_t RawBulletCourse::changed_pairs() const { return state_->changed; }

}  // namespace engine::physics
