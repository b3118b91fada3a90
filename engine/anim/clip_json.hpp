#pragma once
// Reads clips from JSON text. The file format is described in engine/anim/README.md.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip.hpp"

namespace engine::anim {

// A parsed clip, or the reason there is none ("<source>: tracks[1].keys[0].v: ...").
struct ClipLoadResult {
    std::optional<Clip> clip;
    std::string error;
    bool ok() const { return clip.has_value(); }
};

// Parses one clip from JSON text; `source` names the file in error messages.
ClipLoadResult parse_clip(std::string_view json_text, std::string_view source = "clip");
// Builds a clip from an already parsed JSON object (for clips embedded in other files).
ClipLoadResult parse_clip_json(const nlohmann::json& object, std::string_view source);
// Reads and parses a clip file.
ClipLoadResult load_clip_file(const std::string& path);

}  // namespace engine::anim
