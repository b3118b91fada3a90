#pragma once
// RGBA8 pixels read back from the renderer, rows top-down, and PNG output.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

// Tightly packed RGBA8 image, first row is the top of the picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Pixel at (x, y) with y = 0 at the top, as 0..1 floats; out of range gives transparent black.
    Color at(int x, int y) const;
};

// Writes `image` as a PNG file; false with a reason on failure.
bool write_png(const Image& image, const std::string& path, std::string& error);

}  // namespace engine::render
