/*
 * Reads single pixels from an RGBA8 image with bounds checks and saves whole images as PNG through
 * stb_image_write.
 */
#include "engine/render/image.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::render {

Color Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widening y first keeps the offset from overflowing int on large images.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool write_png(const Image& image, const std::string& path, std::string& error) {
    // The encoder trusts the dimensions it is given, so a short buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "write_png: empty or inconsistent image";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "write_png: cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine::render
