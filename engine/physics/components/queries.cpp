/*
 * Answers ray, line and sphere queries by passing them to the physics world of the world's
 * PhysicsService and turning the ids it returns into components. Without that service a cast
 * returns false and an overlap returns an empty list. An id that no longer maps to a Collider
 * counts as no hit.
 */
#include "engine/physics/components/queries.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/physics_service.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine::physics {
namespace {

// Accepts a null `out` for callers that only need yes or no; when it returns false, `out` is left
// untouched.
bool fill(const PhysicsService& s, const std::optional<RayHit>& h, RaycastHit* out) {
    if (!h) return false;
    Collider* c = s.collider_of(h->collider);
    if (!c) return false;
    if (out) {
        out->point = h->point;
        out->normal = h->normal;
        out->distance = h->distance;
        out->collider = c;
        out->game_object = &c->game_object();
        out->rigidbody = s.rigidbody_of(h->body);
    }
    return true;
}

}  // namespace

bool raycast(World& w, Vec3 origin, Vec3 direction, float max_distance, unsigned layer_mask, RaycastHit* hit) {
    auto* s = w.service<PhysicsService>();
    if (!s) return false;
    return fill(*s, s->physics_world().raycast(origin, direction, max_distance, layer_mask), hit);
}

bool linecast(World& w, Vec3 start, Vec3 end, unsigned layer_mask, RaycastHit* hit) {
    auto* s = w.service<PhysicsService>();
    if (!s) return false;
    return fill(*s, s->physics_world().linecast(start, end, layer_mask), hit);
}

std::vector<Collider*> overlap_sphere(World& w, Vec3 centre, float radius, unsigned layer_mask) {
    std::vector<Collider*> out;
    auto* s = w.service<PhysicsService>();
    if (!s) return out;
    // Scratch list shared by later calls on the same thread, so the colliders are copied into
    // `out`.
    thread_local std::vector<ColliderId> ids;
    s->physics_world().overlap_sphere(centre, radius, layer_mask, ids);
    out.reserve(ids.size());
    for (ColliderId id : ids)
        if (Collider* c = s->collider_of(id)) out.push_back(c);
    return out;
}

}  // namespace engine::physics
