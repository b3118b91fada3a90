#pragma once
// The Animation component: keyframed clips (assets/clips/<name>.json) played on an
// object in scaled time; clip events call methods by name on the object's components.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.hpp"
#include "engine/core/component.hpp"

namespace engine {

// Legacy keyframed clips on an object; clip events call methods by name on the object's components.
class Animation : public Component {
public:
    std::string clip;                // the default clip
    std::vector<std::string> clips;  // other clips this object may play (loaded up front)
    bool playAutomatically = false;  // play the default clip whenever the object is enabled

    // Plays the default clip from its start.
    void play();
    // Plays a clip by name from its start; an unknown clip is logged and nothing plays.
    void play(const std::string& clip);
    // Stops at once (the pose stays where it is).
    void stop();
    // A finished non-looping clip reports not playing.
    bool is_playing() const;
    // Name of the clip playing (or last played); empty before any play.
    const std::string& playing_clip() const { return playing_; }
    // Seconds into the playing clip.
    float clip_time() const { return player_.time(); }

    void on_enable() override;

    template <class R>
    static void reflect(R& r) {
        r.field("clip", &Animation::clip).field("clips", &Animation::clips)
         .field("playAutomatically", &Animation::playAutomatically);
    }

private:
    friend class AnimationService;
    anim::ClipPlayer player_;
    std::string playing_;
};

}  // namespace engine
