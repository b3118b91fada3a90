#pragma once
// `partyrun screenshot`: simulate a scene headless for some seconds, then render one frame
// with the OpenGL renderer offscreen and write it as a PNG.
#include <string>

namespace engine {
class Runtime;
}

namespace app {

struct ScreenshotOptions {
    float at_seconds = 0;        // --at: game seconds simulated before the picture (fixed 1/60 s frames)
    std::string out_file;        // --out: PNG path
    int width = 1280, height = 720;  // --size WxH
    bool require_content = false;    // --require-content: fail when nothing but the sky would be drawn
};

// Reads "WxH" (both 16..8192); false for anything else.
bool parse_screenshot_size(const std::string& text, int& width, int& height);

// Runs the already created runtime (its scene requested with start_scene) for at_seconds with null
// output, then renders one frame at width x height into out_file. Prints one clear line on standard
// error and returns non-zero when the scene fails, OpenGL cannot start or the file cannot be written.
int screenshot_command(engine::Runtime& runtime, const ScreenshotOptions& options);

}  // namespace app
