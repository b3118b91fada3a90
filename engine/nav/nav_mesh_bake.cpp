// Recast's solo-mesh pipeline: voxelise the triangle soup, keep the spans an agent
// can stand on, trace regions into polygons, and hand them to Detour as one tile.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <string>

#include "engine/nav/nav_mesh_internal.hpp"

namespace engine::nav {

namespace {

// Larger grids would need tiles; a 400 m x 30 m course at 0.3 m is 0.14 M cells.
constexpr long long kMaxGridCells = 16'000'000;
constexpr unsigned short kWalkableFlag = 1;  // Detour's default filter skips polygons with no flag

// Keeps Recast's error lines so a failed step can say why.
class BakeLog : public rcContext {
public:
    // Passing true turns logging on, so Recast's messages reach doLog.
    BakeLog() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<std::size_t>(len));
    }
};

// One deleter for the five Recast types; overloading picks the free function that matches each
// rcAlloc call.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Leaves the mesh null, so the result tests false. Checks that run before Recast pass no log.
BakeResult failure(std::string what, const BakeLog* log = nullptr) {
    BakeResult r;
    r.error = "navmesh bake: " + std::move(what);
    if (log && !log->errors.empty()) r.error += " (" + log->errors + ")";
    return r;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns the first problem found, or an empty string when there is none. The float tests are
// written as !(x > 0) so that NaN fails them too; x <= 0 would let it through.
std::string check_settings(const NavBuildSettings& s) {
    if (!(s.cell_size > 0) || !(s.cell_height > 0)) return "cell_size and cell_height must be > 0";
    if (!(s.agent_height > 0)) return "agent_height must be > 0";
    if (!(s.agent_radius >= 0) || !(s.max_climb >= 0)) return "agent_radius and max_climb must be >= 0";
    if (!(s.max_slope_deg >= 0 && s.max_slope_deg < 90)) return "max_slope_deg must be in [0, 90)";
    if (s.max_verts_per_poly < 3 || s.max_verts_per_poly > DT_VERTS_PER_POLYGON)
        return "max_verts_per_poly must be in [3, " + std::to_string(DT_VERTS_PER_POLYGON) + "]";
    return {};
}

// Returns an empty string for usable input. Passing also proves there is at least one vertex,
// which bake relies on when it takes the front one. Index entry 7 is reported as triangle 2, since
// 7 / 3 rounds down.
std::string check_input(const NavInput& in) {
    if (in.indices.empty()) return "the input has no triangles (add the level's floors, ramps and walls first)";
    if (in.indices.size() % 3 != 0)
        return "the index list has " + std::to_string(in.indices.size()) + " entries, not a multiple of 3";
    for (std::size_t i = 0; i < in.indices.size(); ++i)
        if (in.indices[i] >= in.vertices.size())
            return "triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(in.indices[i]) + " but only " +
                   std::to_string(in.vertices.size()) + " vertices exist";
    for (std::size_t i = 0; i < in.vertices.size(); ++i)
        if (!finite(in.vertices[i])) return "vertex " + std::to_string(i) + " is not a finite number";
    return {};
}

// Converts world units into the whole cells Recast counts in. Clearance and radius round up so
// that an agent is never given too little room, while the climb rounds down.
rcConfig make_config(const NavBuildSettings& s, const float* bmin, const float* bmax) {
    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope_deg;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / s.cell_height));
    // The small bias keeps 0.4 / 0.1 from flooring to 3.
    cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / s.cell_height + 1e-4f));
    // A radius of 0.5 over 0.3 cells is 1.67 and becomes 2 cells, or 0.6 units. The bias stops a
    // ratio a hair above a whole number from costing an extra cell.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / s.cell_size - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / s.cell_size);
    cfg.maxSimplificationError = s.max_edge_error;
    const float min_side = s.min_region_size / s.cell_size, merge_side = s.merge_region_size / s.cell_size;
    // Recast wants areas in cells, so the side is squared: 2.0 / 0.3 is 6.67, giving 44 cells, and
    // a merge side of 5.0 gives 277.
    cfg.minRegionArea = static_cast<int>(min_side * min_side);
    cfg.mergeRegionArea = static_cast<int>(merge_side * merge_side);
    cfg.maxVertsPerPoly = s.max_verts_per_poly;
    // A step shorter than 0.9 of a cell is finer than the voxels can resolve, so it turns sampling
    // off.
    cfg.detailSampleDist = s.detail_sample_distance < 0.9f * s.cell_size ? 0 : s.detail_sample_distance;
    cfg.detailSampleMaxError = s.detail_max_error;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Reads the bounds and cell size, so it has to come after they are set.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

}  // namespace

// Runs the stages in strict order, each feeding the next, and returns a failure at the first one
// that does not succeed. Input is checked before settings, so with both wrong the input is what
// gets reported.
BakeResult bake(const NavInput& input, const NavBuildSettings& settings) {
    if (auto why = check_input(input); !why.empty()) return failure(why);
    if (auto why = check_settings(settings); !why.empty()) return failure(why);

    // Recast reads the vertices as one flat float array, so Vec3 must stay three packed floats.
    const float* verts = raw(input.vertices.front());
    const int nverts = static_cast<int>(input.vertices.size());
    const int ntris = static_cast<int>(input.triangle_count());
    // Recast takes signed indices.
    std::vector<int> tris(input.indices.begin(), input.indices.end());

    float bmin[3], bmax[3];
    // The bounds cover every vertex, even one no triangle uses, so a single stray vertex can
    // enlarge the grid.
    rcCalcBounds(verts, nverts, bmin, bmax);
    // A spare cell or two round the edge, so floors at the grid border erode like any other edge.
    for (int axis : {0, 2}) {
        bmin[axis] -= 2 * settings.cell_size;
        bmax[axis] += 2 * settings.cell_size;
    }
    rcConfig cfg = make_config(settings, bmin, bmax);
    // Widened before multiplying, so a huge grid cannot overflow int. Exactly 4000 x 4000 still
    // passes.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
        return failure("the grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                       " cells is too large for one tile; raise cell_size");

    BakeLog log;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failure("could not allocate the voxel grid", &log);

    // Triangles start as unwalkable and only those within the slope limit get marked. Steep ones
    // are still rasterised, which is how walls block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&log, verts, nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return failure("rasterising the triangles failed", &log);

    // Steps up to max_climb stay walkable; ledges and low ceilings do not.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
    // Has to follow the low-hanging filter, which can make spans walkable again and would undo
    // this one.
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failure("building the compact heightfield failed", &log);
    // The compact heightfield holds its own data, so the large voxel grid is released early to
    // lower peak memory.
    solid.reset();
    // Shrinking the area before regions are traced lets paths treat the agent as a point and still
    // clear the walls.
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *chf))
        return failure("eroding the walkable area by the agent radius failed", &log);

    // Stays false for a partition value outside the enum, so that ends as a failure too.
    bool regions_ok = false;
    switch (settings.partition) {
        case RegionPartition::watershed:
            // Watershed grows regions from the distance field, so that is built first; the
            // monotone sweep needs none. The 0 is the border size: a single tile has no neighbours
            // to overlap.
            regions_ok = rcBuildDistanceField(&log, *chf) &&
                         rcBuildRegions(&log, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case RegionPartition::monotone:
            regions_ok = rcBuildRegionsMonotone(&log, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
    }
    if (!regions_ok) return failure("building regions failed", &log);

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&log, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failure("tracing region contours failed", &log);
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *pmesh))
        return failure("building polygons failed", &log);
    // Recast can succeed with an empty mesh; catching it here gives a reason the level's builder
    // can act on.
    if (pmesh->npolys == 0)
        return failure(
            "no walkable surface: no floor is wider than twice the agent radius, or floor faces are wound "
            "downward (cross(b - a, c - a) must point +Y)");
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&log, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return failure("building the height detail failed", &log);

    // The flags decide what queries may cross, and the include flag set on the filter below must
    // match.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // These fields only point into pmesh and dmesh, so both must stay alive until
    // dtCreateNavMeshData has packed them into its own block.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agent_height;
    params.walkableRadius = settings.agent_radius;
    params.walkableClimb = settings.max_climb;
    // Polygon vertices are stored as cell offsets from these bounds, so bounds, cs and ch must
    // match the ones used to build the mesh.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree speeds up finding the polygons near a point.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int data_size = 0;
    // On success Detour has allocated the block, so it must go back through dtFree, not delete.
    if (!dtCreateNavMeshData(&params, &data, &data_size))
        return failure("Detour rejected the polygon mesh (" + std::to_string(pmesh->nverts) + " vertices, " +
                       std::to_string(pmesh->npolys) + " polygons)");

    auto impl = std::make_unique<NavMesh::Impl>();
    impl->mesh = dtAllocNavMesh();
    if (!impl->mesh) {
        dtFree(data);
        return failure("out of memory");
    }
    // With DT_TILE_FREE_DATA the mesh owns `data` once the tile is in; a refused tile is ours to free.
    if (dtStatusFailed(impl->mesh->init(data, data_size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failure("Detour could not load the tile");
    }
    impl->query = dtAllocNavMeshQuery();
    // The query keeps a pointer to the mesh, so the tile is loaded first and the mesh must outlive
    // the query.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, search_node_budget(*impl->mesh))))
        return failure("could not set up the mesh query");

    impl->filter.setIncludeFlags(kWalkableFlag);
    impl->filter.setExcludeFlags(0);
    impl->settings = settings;
    impl->stats.grid_width = cfg.width;
    // Recast calls the grid's z extent height; it is not vertical.
    impl->stats.grid_depth = cfg.height;
    impl->stats.polygon_count = pmesh->npolys;
    impl->stats.vertex_count = pmesh->nverts;
    impl->stats.input_triangles = ntris;

    BakeResult result;
    // NavMesh's constructor is private, so the finished parts are wrapped through NavMeshAccess.
    // The error text stays empty on success.
    result.mesh = NavMeshAccess::make(std::move(impl));
    return result;
}

}  // namespace engine::nav
