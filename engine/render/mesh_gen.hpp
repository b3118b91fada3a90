#pragma once
// CPU-side generation of the built-in meshes (sizes documented at MeshKind). Triangles
// wind so that cross(v1 - v0, v2 - v0) points out of the surface, in the game's own
// coordinates; the renderer accounts for its Z mirror when culling.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/render_frame.hpp"

namespace engine::render {

// Indexed triangle list with one normal per vertex (split at hard edges).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
};

// Round meshes come in two levels: High up close, Low for objects small on screen.
// Flat-sided meshes are the same at both levels.
enum class MeshDetail : std::uint8_t { High, Low };

// Builds the mesh of `kind` at the tessellation the renderer uploads.
MeshData build_mesh(MeshKind kind, MeshDetail detail = MeshDetail::High);

// Short lower-case name for logs and test output ("box", "hex_prism", ...).
const char* mesh_kind_name(MeshKind kind);

}  // namespace engine::render
