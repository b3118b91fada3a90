#pragma once
// The world's physics: owns the PhysicsWorld, keeps bodies and colliders of the
// components in step with their transforms, runs one fixed step per
// physics_step() and hands that step's reports to the game objects.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/service.hpp"
#include "engine/physics/collider_desc.hpp"
#include "engine/physics/physics_ids.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

namespace physics {
class PhysicsWorld;
}

class PhysicsService : public Service {
public:
    // Reads assets/physics_materials.json and assets/physics_settings.json (both optional).
    explicit PhysicsService(World& world);
    ~PhysicsService() override;
    PhysicsService(const PhysicsService&) = delete;
    PhysicsService& operator=(const PhysicsService&) = delete;

    std::string_view service_name() const override { return "physics"; }
    // Sync script moves, one step of h, write poses back, dispatch the reports.
    void physics_step(World& world, float h) override;
    // Moves the object's colliders to its new layer (their pairs end silently).
    void layer_changed(GameObject& object) override;

    // The simulation behind the components.
    physics::PhysicsWorld& physics_world();
    const physics::PhysicsWorld& physics_world() const;
    // A physics material by name; false (and `out` untouched) when unknown.
    bool find_material(std::string_view name, physics::Material& out) const;
    // The component behind a collider or body handle (null for stale handles).
    Collider* collider_of(physics::ColliderId id) const;
    Rigidbody* rigidbody_of(physics::BodyId id) const;

    // --- called by the components -----------------------------------------------
    void add_body(Rigidbody& body);
    void remove_body(Rigidbody& body);
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    // Shape, trigger flag, centre or material changed: rebuild (pairs end silently).
    void rebuild_collider(Collider& collider);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The physics service for `world` (added by the runtime, or by tests with world.add_service).
std::unique_ptr<Service> make_physics_service(World& world);

}  // namespace engine
