#pragma once
// Shared assets referenced by name from scene files: materials and templates.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/names.hpp"

namespace engine {

// Surface look of a renderer. Skins are arrays of these.
struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    Color color2{1, 1, 1, 1};  // second colour of the pattern
    int pattern = 0;           // 0 plain; others are procedural patterns (stripes, dots, ...)
    Vec2 texture_offset{};     // scrolls the pattern (conveyors)
    float emission = 0;        // 0..1 glow for lit boxes
};
using MaterialRef = std::shared_ptr<Material>;

struct PrefabData;  // parsed template file, owned by the asset cache
// A template that scene code instantiates.
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const PrefabData> d) : data_(std::move(d)) {}
    explicit operator bool() const { return bool(data_); }
    const PrefabData* data() const { return data_.get(); }
    const std::string& path() const;

private:
    std::shared_ptr<const PrefabData> data_;
};

}  // namespace engine
