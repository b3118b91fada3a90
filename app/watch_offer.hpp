#pragma once
// "watch how the round ended", offered on the results screen when playing in a
// window: the results scene carries an inactive button "WatchRound"; once the
// round's replay file is written the offer shows it, and a press opens the
// replay viewer (another partyrun process, so the game's own world is left
// exactly as it was) on the last seconds around the player's moment. The game
// stands still until the viewer closes.
#include <string>

namespace engine {
class Runtime;
namespace render {
class Window;
}
}  // namespace engine

namespace app {

class RoundRecorder;

inline constexpr const char* watch_button_name = "WatchRound";

class WatchOffer {
public:
    WatchOffer(engine::Runtime& runtime, engine::render::Window& window, RoundRecorder& recorder, const char* argv0)
        : runtime_(runtime), window_(window), recorder_(recorder), argv0_(argv0) {}
    // After each frame. True when the game stood still meanwhile (the viewer ran).
    bool after_frame();

private:
    bool watch(const std::string& file);

    engine::Runtime& runtime_;
    engine::render::Window& window_;
    RoundRecorder& recorder_;
    const char* argv0_;
    int scene_serial_ = -1;
    int clicks_seen_ = 0;
    bool offered_ = false;
};

}  // namespace app
