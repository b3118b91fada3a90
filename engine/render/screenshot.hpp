#pragma once
// One-call offscreen rendering for tools and tests: opens a hidden window (offscreen
// driver when there is no display), renders one frame and closes everything again.
// Keep a Window and GlRenderer alive instead when rendering many frames.
#include <string>

#include "engine/render/image.hpp"
#include "engine/render/render_frame.hpp"

namespace engine::render {

// Renders `frame` at width x height into `out` (rows top-down).
bool render_offscreen(const RenderFrame& frame, int width, int height, Image& out, std::string& error);

// Renders `frame` at width x height and writes a PNG.
bool save_screenshot(const RenderFrame& frame, int width, int height, const std::string& path, std::string& error);

}  // namespace engine::render
