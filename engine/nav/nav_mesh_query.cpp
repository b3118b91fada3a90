// Point, path and ray queries on a baked mesh.
#include <cfloat>
#include <cmath>

#include "engine/nav/nav_mesh_internal.hpp"

namespace engine::nav {

namespace {
// One limit serves both the polygon corridor and the corner list in find_path. Detour cuts a
// longer corridor after its first 4096 polygons, and the result then counts as partial.
constexpr int kMaxPathPolys = 4096;
}

float NavPath::length() const {
    float sum = 0;
    // Starts at the second corner, so a path with no corners or a single one has length 0.
    for (std::size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

// Adds up the polygons of the tiles in use; a slot without a header holds no tile data and is
// skipped.
int search_node_budget(const dtNavMesh& mesh) {
    int polys = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) polys += tile->header->polyCount;
    }
    // The 64 is headroom above one node per polygon. 100 polygons give 164, raised to 2048; 70000
    // are cut to 65535.
    return std::clamp(polys + 64, 2048, 65535);
}

MeshPoint nearest_mesh_point(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 p,
                             Vec3 half_extents) {
    MeshPoint out;
    float nearest[3];
    // Detour reports success with ref 0 when the box holds no polygon, so the status alone doesn't
    // prove that `nearest` was filled.
    if (dtStatusFailed(query.findNearestPoly(raw(p), raw(half_extents), &filter, &out.ref, nearest)) || !out.ref)
        return {};
    out.position = to_vec3(nearest);
    return out;
}

MeshPoint snap_to_mesh(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 p, float max_vertical,
                       float max_horizontal) {
    // With max_horizontal 1, a point 0.9 away on both x and z lies in this box but is 1.27 away,
    // so the distance test below drops it.
    MeshPoint out = nearest_mesh_point(query, filter, p, {max_horizontal, max_vertical, max_horizontal});
    if (!out.ref) return {};
    // The search box reaches farther than max_horizontal at its corners.
    if (std::fabs(out.position.y - p.y) > max_vertical || distance_2d(out.position, p) > max_horizontal) return {};
    return out;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
NavMesh::~NavMesh() = default;

const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }
const NavMeshStats& NavMesh::stats() const { return impl_->stats; }

std::optional<Vec3> NavMesh::nearest_point(Vec3 p, Vec3 half_extents) const {
    const MeshPoint m = nearest_mesh_point(*impl_->query, impl_->filter, p, half_extents);
    if (!m.ref) return std::nullopt;
    return m.position;
}

bool NavMesh::is_on_mesh(Vec3 p, float max_vertical, float max_horizontal) const {
    return snap_to_mesh(*impl_->query, impl_->filter, p, max_vertical, max_horizontal).ref != 0;
}

// Snaps both ends to the mesh, finds the corridor of polygons between them, then pulls a straight
// line through it to get the corners. If either end has no polygon in its box, no corners are
// returned.
NavPath NavMesh::find_path(Vec3 from, Vec3 to, Vec3 half_extents) const {
    NavPath result;
    const dtNavMeshQuery& q = *impl_->query;
    const MeshPoint start = nearest_mesh_point(q, impl_->filter, from, half_extents);
    const MeshPoint goal = nearest_mesh_point(q, impl_->filter, to, half_extents);
    if (!start.ref || !goal.ref) return result;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    const dtStatus status = q.findPath(start.ref, goal.ref, raw(start.position), raw(goal.position), &impl_->filter,
                                       polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) return result;

    Vec3 end = goal.position;
    // Detour also succeeds when the goal can't be reached and returns the corridor to the closest
    // polygon it found, so only the last polygon tells the two cases apart.
    const bool reached = polys[npolys - 1] == goal.ref;
    // The goal lies outside a partial corridor; its closest point on the last polygon becomes the
    // end instead.
    if (!reached) q.closestPointOnPoly(polys[npolys - 1], raw(goal.position), raw(end), nullptr);

    std::vector<float> corners(kMaxPathPolys * 3);
    int ncorners = 0;
    q.findStraightPath(raw(start.position), raw(end), polys.data(), npolys, corners.data(), nullptr, nullptr,
                       &ncorners, kMaxPathPolys);
    result.corners.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i) result.corners.push_back(to_vec3(&corners[i * 3]));
    result.status = reached ? PathStatus::complete : PathStatus::partial;
    return result;
}

NavRaycastHit NavMesh::raycast(Vec3 from, Vec3 to) const {
    NavRaycastHit hit;
    const dtNavMeshQuery& q = *impl_->query;
    const MeshPoint start = nearest_mesh_point(q, impl_->filter, from, kDefaultSearchExtents);
    if (!start.ref) {
        // With no mesh near the start, the ray counts as blocked at once.
        hit.hit = true;
        hit.fraction = 0;
        hit.position = from;
        return hit;
    }
    float t = 0;
    Vec3 normal;
    dtPolyRef visited[64];
    int nvisited = 0;
    q.raycast(start.ref, raw(start.position), raw(to), &impl_->filter, &t, raw(normal), visited, &nvisited, 64);
    // Detour leaves t at FLT_MAX when the ray reaches its end without meeting a wall.
    hit.hit = t < FLT_MAX;
    hit.fraction = hit.hit ? t : 1.0f;
    // The fraction counts from the snapped start, not from `from`: 0.25 between x 0 and x 8 gives
    // x 2.
    hit.position = lerp_unclamped(start.position, to, hit.fraction);
    hit.normal = hit.hit ? normal : Vec3{};
    return hit;
}

}  // namespace engine::nav
