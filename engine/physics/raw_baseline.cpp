/*
 * Builds a Bullet world of fixed boxes and unit-mass capsules, steps it and counts the pairs that
 * touch. The constructor numbers the objects with one running counter, boxes first and then
 * runners, and the pair walk names contacts by those numbers. Callers steer a runner by its place
 * in the scene's list, call step, then read positions and pair counts.
 */
#include "engine/physics/raw_baseline.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/raw_world.hpp"

namespace engine::physics {

struct RawBulletCourse::State : RawBulletWorld {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> runners;
    RawTouchingPairs pairs;

    // Runs before the vectors and the base-class world are destroyed, so the world lets go of each
    // object while both still exist.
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
        // The default filter for this call is Bullet's static group, so boxes are not paired with
        // one another.
        s.world.addCollisionObject(object.get());
        s.shapes.push_back(std::move(shape));
        s.statics.push_back(std::move(object));
    }
    // Bullet's capsule height leaves out the caps: height 2.0 with radius 0.5 gives a cylinder of
    // 1.0. Anything shorter than two radii clamps to 0, a plain sphere.
    const float cylinder = std::max(0.0f, scene.runner_height - 2 * scene.runner_radius);
    for (Vec3 at : scene.runners) {
        auto shape = std::make_unique<btCapsuleShape>(scene.runner_radius, cylinder);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(at)));
        // Contacts can turn a runner only about the vertical axis, which keeps it upright.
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
    // With the elapsed time and the substep both h, Bullet runs one substep of that length.
    s.world.stepSimulation(h, 1, h);

    s.pairs.update(s.dispatcher);
}

size_t RawBulletCourse::touching_pairs() const { return state_->pairs.previous.size(); }
size_t RawBulletCourse::changed_pairs() const { return state_->pairs.changed; }

}  // namespace engine::physics
