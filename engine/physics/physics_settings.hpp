#pragma once
// Physics asset files: the material table and the layer collision matrix.
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider_desc.hpp"

namespace engine::physics {

// A named surface material.
struct NamedMaterial {
    std::string name;
    Material material;
};

// What assets/physics_settings.json and assets/physics_materials.json hold.
struct PhysicsSettings {
    std::vector<NamedMaterial> materials;          // always holds "default"
    std::vector<std::pair<int, int>> ignored_pairs;  // layer pairs that never touch
    Vec3 gravity{0, -9.81f, 0};
};

// Reads both files from `assets_root` (missing files give the defaults). Malformed
// content is reported in `error` and the rest of the file is still used.
PhysicsSettings load_physics_settings(const std::string& assets_root, std::string& error);

}  // namespace engine::physics
