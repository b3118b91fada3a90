#pragma once
// Inside engine/nav only: the Detour objects behind NavMesh, and the point snapping
// that the mesh queries and the crowd share.
#include <DetourNavMesh.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/nav/nav_mesh.hpp"

namespace engine::nav {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;  // serves the const queries; holds the search buffer
    dtQueryFilter filter;             // every walkable polygon carries flag 1
    NavBuildSettings settings;
    NavMeshStats stats;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

struct NavMeshAccess {
    static NavMesh::Impl& impl(const NavMesh& m) { return *m.impl_; }
    static std::unique_ptr<NavMesh> make(std::unique_ptr<NavMesh::Impl> impl) {
        return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
    }
};

// Search nodes for full-course path queries (Detour's node index is 16-bit).
int search_node_budget(const dtNavMesh& mesh);

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Detour reads Vec3 as float[3]");
inline const float* raw(const Vec3& v) { return &v.x; }
inline float* raw(Vec3& v) { return &v.x; }
inline Vec3 to_vec3(const float* p) { return {p[0], p[1], p[2]}; }
inline float distance_2d(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);  // std::hypot's overflow care costs more than the crowd loop
}

// A point on the mesh and the polygon holding it.
struct MeshPoint {
    dtPolyRef ref = 0;
    Vec3 position;
};

// Nearest mesh point inside the box `half_extents` around p; ref 0 when there is none.
MeshPoint nearest_mesh_point(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 p,
                             Vec3 half_extents);
// Nearest mesh point no farther than max_vertical / max_horizontal from p; ref 0 otherwise.
MeshPoint snap_to_mesh(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 p, float max_vertical,
                       float max_horizontal);

}  // namespace engine::nav
