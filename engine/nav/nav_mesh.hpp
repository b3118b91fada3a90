#pragma once
// A baked navigation mesh and the queries game code runs on it. The Detour objects
// stay behind this header: callers see points, paths and plain results.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/nav/nav_input.hpp"

namespace engine::nav {

// How walkable cells are grouped into regions before polygons are traced. (Recast's
// layer partition is left out: on one large tile it takes seconds.)
enum class RegionPartition {
    watershed,  // best polygons; the default for courses
    monotone,   // about 20% faster bakes, long thin polygons
};

// Bake settings in world units. The defaults suit courses of 250-400 m x 15-30 m.
struct NavBuildSettings {
    float agent_radius = 0.5f;          // the mesh keeps this far from walls and drops (whole cells)
    float agent_height = 2.0f;          // lowest clearance an agent passes under
    float max_climb = 0.4f;             // highest step walked up or down
    float max_slope_deg = 45.0f;        // steepest floor that stays walkable
    float cell_size = 0.3f;             // voxel side on the ground plane; walls erode by whole cells (0.6)
    float cell_height = 0.1f;           // voxel height (max_climb / 4); floors sit up to one cell high
    float min_region_size = 2.0f;       // side of the smallest island kept, in metres
    float merge_region_size = 5.0f;     // regions smaller than this side merge into neighbours
    float max_edge_length = 12.0f;      // longest polygon edge along walls
    float max_edge_error = 1.3f;        // contour simplification, in cells
    int max_verts_per_poly = 6;         // 3..6
    float detail_sample_distance = 1.8f;  // height detail sampling step (6 cells); 0 turns it off
    float detail_max_error = 0.1f;      // height detail error
    RegionPartition partition = RegionPartition::watershed;
};

// What a bake produced, for logs and sanity checks.
struct NavMeshStats {
    int grid_width = 0, grid_depth = 0;  // voxel grid in cells (x, z)
    int polygon_count = 0;
    int vertex_count = 0;
    int input_triangles = 0;
};

// Whether a path reaches its goal.
enum class PathStatus {
    complete,  // ends at the goal
    partial,   // the goal is unreachable; ends at the reachable point closest to it
    invalid,   // no path: start or goal is off the mesh
};

// A straight path: its corners from the start to the end, both included.
struct NavPath {
    PathStatus status = PathStatus::invalid;
    std::vector<Vec3> corners;
    // Length along the corners.
    float length() const;
};

// Result of a walkability ray along the mesh surface.
struct NavRaycastHit {
    bool hit = false;       // a mesh edge blocked the way
    float fraction = 1.0f;  // part of the way travelled, 0..1
    Vec3 position;          // where the ray stopped (the end when nothing was hit); y interpolated
    Vec3 normal;            // the blocking edge's normal on the ground plane (zero if no hit)
};

// Default box searched around a point: 1 horizontally, 2 vertically each way.
inline constexpr Vec3 kDefaultSearchExtents{1.0f, 2.0f, 1.0f};

// A baked navigation mesh. Queries are not thread-safe (they share one search buffer).
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nearest mesh point inside the box `half_extents` around p, if any.
    std::optional<Vec3> nearest_point(Vec3 p, Vec3 half_extents = kDefaultSearchExtents) const;
    // True when the nearest mesh point is within max_vertical and max_horizontal of p.
    bool is_on_mesh(Vec3 p, float max_vertical = 2.0f, float max_horizontal = 1.0f) const;
    // Shortest path between the mesh points nearest to `from` and `to`.
    NavPath find_path(Vec3 from, Vec3 to, Vec3 half_extents = kDefaultSearchExtents) const;
    // Walks a ray along the surface from the mesh point under `from` toward `to` (ground plane).
    NavRaycastHit raycast(Vec3 from, Vec3 to) const;

    // The settings the mesh was baked with.
    const NavBuildSettings& settings() const;
    // Grid and polygon counts of the bake.
    const NavMeshStats& stats() const;

    struct Impl;  // the Detour objects; defined inside engine/nav only

private:
    friend struct NavMeshAccess;  // the bake and the crowd reach the Detour objects through it
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A bake's outcome: a mesh, or a readable reason why there is none.
struct BakeResult {
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    explicit operator bool() const { return mesh != nullptr; }
};

// Bakes a single-tile navmesh from the triangle soup. Never throws; errors come back as text.
BakeResult bake(const NavInput& input, const NavBuildSettings& settings = {});

}  // namespace engine::nav
