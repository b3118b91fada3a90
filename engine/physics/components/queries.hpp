#pragma once
// Ray casts and overlap tests against the world's physics (its PhysicsService).
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/components/collision.hpp"

namespace engine {
class World;
namespace physics {

// Nearest hit along the ray among colliders on the mask's layers, triggers included;
// a collider containing the origin is not hit. False without a physics service.
bool raycast(World& w, Vec3 origin, Vec3 direction, float max_distance, unsigned layer_mask,
             RaycastHit* hit = nullptr);
// Ray from start toward end of length |end - start|.
bool linecast(World& w, Vec3 start, Vec3 end, unsigned layer_mask, RaycastHit* hit = nullptr);
// Colliders overlapping the sphere, in creation order.
std::vector<Collider*> overlap_sphere(World& w, Vec3 centre, float radius, unsigned layer_mask);
// Mask selecting every layer.
constexpr unsigned all_layers = 0xffffffffu;

}  // namespace physics
}  // namespace engine
