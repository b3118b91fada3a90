#pragma once
// Private state behind PhysicsWorld: the Bullet world and the slots the handles
// point at. Only engine/physics sources include this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/bullet_filters.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine::physics {

struct ColliderSlot {
    PhysicsWorld::Impl* owner = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;
    bool alive = false;
    uint32_t serial = 0;     // creation order; orders pairs and query results
    int body = -1;           // owning body slot, -1 for a static collider
    ShapeDesc shape_desc;    // unscaled, kept for rescaling
    Vec3 scale{1, 1, 1};
    btTransform pose = btTransform::getIdentity();  // offset on the body, or world pose
    bool trigger = false;
    bool enabled = true;
    uint8_t layer = 0;
    Material material;
    uint64_t user = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    // Own collision object of static colliders and of triggers riding on a body;
    // solid colliders of a body live in the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    bool in_world = false;

    ColliderId id() const { return {index, generation}; }
    bool has_own_object() const { return body < 0 || trigger; }
};

struct BodySlot {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool alive = false;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // used with two or more solid colliders
    // Bullet's body frame (the centre of mass) expressed in the body's frame: a lone
    // solid collider's offset, identity otherwise.
    btTransform com_local = btTransform::getIdentity();
    bool com_is_identity = true;
    std::vector<uint32_t> colliders;  // collider slots, creation order
    float mass = 1;
    bool kinematic = false;
    bool use_gravity = true;
    bool interpolate = false;
    bool never_sleep = false;
    float linear_drag = 0;
    float angular_drag = 0.05f;
    float max_angular_speed = 7;
    AxisLock freeze_rotation, freeze_position;
    CollisionDetection detection = CollisionDetection::Discrete;
    uint64_t user = 0;
    btVector3 pending_linear{0, 0, 0};   // velocity changes waiting for the next step
    btVector3 pending_angular{0, 0, 0};
    bool pending = false;
    btVector3 start_velocity{0, 0, 0};   // linear velocity when the last step began

    BodyId id() const { return {index, generation}; }
};

// Bullet's world with the two hooks the engine needs inside a step.
class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Caps angular speeds after the solver and before poses integrate, so a
    // knock-down torque never turns a body faster than its limit.
    void integrateTransforms(btScalar h) override;
};

struct PhysicsWorld::Impl {
    explicit Impl(float fixed_step);
    ~Impl();

    // --- Bullet --------------------------------------------------------------
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<EngineDynamicsWorld> world;
    PairFilter pair_filter;
    btEmptyShape empty_shape;  // shape of a body without solid colliders

    // --- state -----------------------------------------------------------------
    float fixed_step;
    float damping_step;        // the h the Bullet damping factors were derived for
    uint64_t steps = 0;
    btVector3 gravity{0, -9.81f, 0};
    std::array<uint32_t, kLayerCount> layer_masks;  // layer -> layers it touches
    std::deque<BodySlot> bodies;                    // deque: slots never move
    std::vector<uint32_t> free_bodies;
    std::deque<ColliderSlot> colliders;
    std::vector<uint32_t> free_colliders;
    uint32_t next_serial = 1;
    std::vector<uint32_t> pending_bodies;  // bodies with waiting velocity changes, call order
    std::vector<uint32_t> body_triggers;   // trigger slots riding on bodies
    bool filters_dirty = false;            // the layer matrix changed since the last step
    ContactTracker tracker;
    btManifoldArray scratch_manifolds;     // reused by the trigger pass
    // Trigger pairs the overlap test found touching in this step's trigger pass.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> trigger_overlaps;
    std::vector<ContactEvent> events;

    // --- lookups ---------------------------------------------------------------
    BodySlot* find(BodyId id);
    const BodySlot* find(BodyId id) const;
    ColliderSlot* find(ColliderId id);
    const ColliderSlot* find(ColliderId id) const;
    BodySlot* dynamic_body(BodyId id);  // alive and not kinematic

    // --- bodies (body_api.cpp) -------------------------------------------------
    btTransform body_world(const BodySlot& b) const;
    void place_body(BodySlot& b, const btTransform& body_world, bool teleport, bool refresh_bounds = true);
    void rebuild_body_shape(BodySlot& b);
    void apply_mass(BodySlot& b);     // mass, inertia, kinematic flags, gravity
    void apply_gravity(BodySlot& b);
    void apply_damping(BodySlot& b);
    void apply_factors(BodySlot& b);
    void apply_ccd(BodySlot& b);
    void apply_sleeping(BodySlot& b);
    void add_body_to_world(BodySlot& b);
    void sync_body_triggers(BodySlot& b);
    void free_body(BodySlot& b);

    // --- colliders (collider_api.cpp) --------------------------------------------
    uint32_t group_of(const ColliderSlot& c) const { return 1u << c.layer; }
    uint32_t mask_of(const ColliderSlot& c) const { return layer_masks[c.layer]; }
    void add_object_to_world(ColliderSlot& c);
    void remove_object_from_world(ColliderSlot& c);
    void refresh_collider(ColliderSlot& c);  // re-registers after a change
    void free_collider(ColliderSlot& c);
    btTransform collider_world(const ColliderSlot& c) const;

    // --- step (physics_world.cpp) ---------------------------------------------
    void refresh_all_filters();
    void apply_pending_changes();
    void run_trigger_pass();
    void collect_touches();
    void emit_events();

    // --- forces (force_api.cpp) --------------------------------------------------
    void queue_change(BodySlot& b, const btVector3& linear, const btVector3& angular);
    btVector3 linear_change(const BodySlot& b, const btVector3& f, ForceMode mode) const;
    btVector3 angular_change(const BodySlot& b, const btVector3& t, ForceMode mode) const;
};

}  // namespace engine::physics
