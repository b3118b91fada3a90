/*
 * Steps the world by the runtime's fixed delta and calls whichever hooks are set around each
 * frame.
 */
#include "app/frame_loop.hpp"

#include "engine/runtime/runtime.hpp"

namespace app {

bool run_headless_frames(engine::Runtime& runtime, const FrameHooks& hooks) {
    engine::World& w = runtime.world();
    const float dt = runtime.frame_delta();
    while (!hooks.keep_going || hooks.keep_going()) {
        if (hooks.before_frame) hooks.before_frame();
        if (hooks.about_to_run) hooks.about_to_run(dt);
        w.frame(dt);
        // Checked before after_frame, so that hook never runs for a failed frame.
        if (!w.error().empty()) return false;
        if (hooks.after_frame) hooks.after_frame();
    }
    return true;
}

}  // namespace app
