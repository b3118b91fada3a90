// Bytes as a scene file, played the way `partyrun run --scene-file` plays one: a full runtime
// (physics, navigation, input, animation, audio, UI, the null renderer), the scene loaded,
// awake, started and run for half a second of frames. A bad file may stop the run with a
// message (World::error); a crash, a sanitizer report or an escaping exception is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/runtime.hpp"

namespace {

constexpr int kFrames = 30;

std::string assets_root() {
    if (const char* env = std::getenv("PARTYRUN_ASSETS"); env && *env) return env;
    return PARTYRUN_FUZZ_ASSETS;
}

// One scratch folder per fuzzing process, for the scene file and the saved settings.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "partyrun-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string assets = assets_root();
    static const Scratch scratch;
    const std::filesystem::path scene = scratch.dir() / "scene.json";
    std::ofstream(scene, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::RunOptions options;
    options.assets_root = assets;
    options.data_dir = (scratch.dir() / "data").string();
    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime) {
        std::fprintf(stderr, "scene start fuzz: %s\n", error.c_str());
        std::abort();
    }
    runtime->start_scene_file(scene.string());
    runtime->run_frames(kFrames);
    return 0;
}
