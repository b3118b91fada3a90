// Bytes as a scene file: the loader must either build the scene or stop with one LoadError.
// Anything else (a crash, a sanitizer report, another exception) is a fault: the game's
// scene switch catches LoadError only, so any other exception would end the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/reflect.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"

namespace {

std::string assets_root() {
    if (const char* env = std::getenv("PARTYRUN_ASSETS"); env && *env) return env;
    return PARTYRUN_FUZZ_ASSETS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string assets = assets_root();
    // A fresh world per input, so one input's objects and cached templates cannot hide another's fault.
    engine::World world(assets);
    engine::SceneLoader loader(world);
    try {
        loader.load_scene_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const engine::LoadError&) {
        return 0;  // rejected with a message: what bad data should get
    }
    return 0;
}
