#pragma once
// A sample course scene for the render demo and the renderer tests: floor strip, boxes,
// a ramp, hex tiles, a finish arch, three runners built from primitives, and a HUD.
#include "engine/render/render_frame.hpp"

namespace demo {

// Builds the sample frame for a width x height target (the HUD is laid out in pixels).
engine::render::RenderFrame make_demo_frame(int width, int height);

// Adds `count` small boxes in a grid (for draw-call and timing measurements).
void add_crowd_of_boxes(engine::render::RenderFrame& frame, int count);

}  // namespace demo
