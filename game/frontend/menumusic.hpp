#pragma once
// The menu music object's volume follows its animator's "basehigh": full in the menu,
// low under the lobby and the races (the object outlives the menu).
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class menumusic : public engine::Component {
public:
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::Animator> animator;
    float highvolume = 0.55f;
    float lowvolume = 0.12f;
    float fadespeed = 0.6f;  // volume per second of real time

    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("music", &menumusic::music)
            .field("animator", &menumusic::animator)
            .field("highvolume", &menumusic::highvolume)
            .field("lowvolume", &menumusic::lowvolume)
            .field("fadespeed", &menumusic::fadespeed);
    }

private:
    float volume_ = -1;
};

}  // namespace game
