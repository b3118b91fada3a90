// Queries on the scene's navmesh for game code.
#include "engine/nav/navigation.hpp"

#include "engine/core/world.hpp"
#include "engine/nav/navigation_service.hpp"

namespace engine::navigation {

namespace {
// Asking the service for its mesh can run a pending bake, so the first query after a scene load
// may be slow.
const nav::NavMesh* scene_mesh(World& w) {
    auto* s = w.service<NavigationService>();
    return s ? s->mesh() : nullptr;
}
}  // namespace

bool rebuild(World& w) {
    auto* s = w.service<NavigationService>();
    if (!s) {
        w.log("navigation::rebuild: there is no navigation service");
        return false;
    }
    return s->rebuild();
}

bool sample_position(World& w, Vec3 p, float max_distance, Vec3* out) {
    const nav::NavMesh* mesh = scene_mesh(w);
    // Written as a negated comparison so that NaN is refused as well as zero and below.
    if (!mesh || !(max_distance > 0)) return false;
    auto hit = mesh->nearest_point(p, Vec3{max_distance, max_distance, max_distance});
    // The search box reaches past the sphere: at max_distance 1 its corner is 1.73 away.
    if (!hit || (*hit - p).length() > max_distance) return false;
    if (out) *out = *hit;
    return true;
}

bool calculate_path(World& w, Vec3 from, Vec3 to, std::vector<Vec3>* corners) {
    // Cleared before the mesh check so that a failed call doesn't leave an earlier path in place.
    if (corners) corners->clear();
    const nav::NavMesh* mesh = scene_mesh(w);
    if (!mesh) return false;
    nav::NavPath path = mesh->find_path(from, to);
    if (corners) *corners = std::move(path.corners);
    return path.status == nav::PathStatus::complete;
}

}  // namespace engine::navigation
