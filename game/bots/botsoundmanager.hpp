/*
 * Keeps the audio sources and clip names of a bot next to play methods whose bodies are empty. A
 * call therefore changes no state and works with every source unset and every clip list empty.
 * reflect() publishes the fields and the methods by name, so data and by-name calls that mention
 * them still resolve.
 */
#pragma once
// The bot's sound player. Bots stay silent: every request is accepted and dropped,
// so the crowd never drowns the player's own sounds.
#include <string>
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class botsoundmanager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> jumpsound, kicksound, collisionsound, painsound;
    std::vector<std::string> jumpclips, kickclips, collisionclips, painclips;

    void jumpsoundplay() {}
    void kicksoundplay() {}
    void painsoundplay() {}
    void collisionsoundplay() {}
    void botkicksound() {}

    template <class R>
    static void reflect(R& r) {
        // The strings are separate literals: renaming a member does not rename what is published
        // here, and the two can drift apart.
        r.field("jumpsound", &botsoundmanager::jumpsound).field("kicksound", &botsoundmanager::kicksound)
            .field("collisionsound", &botsoundmanager::collisionsound).field("painsound", &botsoundmanager::painsound)
            .field("jumpclips", &botsoundmanager::jumpclips).field("kickclips", &botsoundmanager::kickclips)
            .field("collisionclips", &botsoundmanager::collisionclips).field("painclips", &botsoundmanager::painclips)
            .method("jumpsoundplay", &botsoundmanager::jumpsoundplay)
            .method("kicksoundplay", &botsoundmanager::kicksoundplay)
            .method("painsoundplay", &botsoundmanager::painsoundplay)
            .method("collisionsoundplay", &botsoundmanager::collisionsoundplay)
            .method("botkicksound", &botsoundmanager::botkicksound);
    }
};

}  // namespace game
