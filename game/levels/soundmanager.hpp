#pragma once
// The main menu's sounds and its pause around full-screen ads: the greeting when the
// menu opens, the shop's sounds, pause and resume while an ad is on screen, and the
// 100 gold of a rewarded video watched from the menu.
#include <atomic>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/frontend/ad_screens.hpp"

namespace engine {
class AudioSource;
class Animator;
class Text;
}  // namespace engine

namespace game {

class soundmanager : public engine::Component {
public:
    int whatses = 0;     // "whatsound" as read when the menu opened
    bool inses = false;  // pausing the game pauses all audio too
    int currentgold = 0;
    engine::Ref<engine::Text> goldtext;
    engine::Ref<engine::GameObject> reward3xpanel;
    engine::Ref<engine::AudioSource> rewardgetsound, hellosound, skinchange, surprise;
    engine::Ref<engine::AudioSource> menu, loading, goldminus;  // set in the scene, not used
    engine::Ref<engine::Animator> playeranimator;

    // Requests raised by the ad wrapper while the menu is the active screen.
    static inline std::atomic<bool>& reklamin = adscreens::menu.reklamin;
    static inline std::atomic<bool>& reklamout = adscreens::menu.reklamout;
    static inline std::atomic<bool>& isrewarded = adscreens::menu.isrewarded;
    static inline std::atomic<bool>& inrewardad = adscreens::menu.inrewardad;

    // The gold a rewarded video pays in the menu.
    static constexpr int kVideoReward = 100;

    void on_enable() override;
    void update() override;
    void gamepausedvoid();
    void gameplayvoid();
    void getmyreward();
    void skinchangeplay();
    void goldminusplay();
    // Delayed call: hides the reward panel.
    void beklepanel();

    template <class R>
    static void reflect(R& r) {
        r.field("goldtext", &soundmanager::goldtext)
            .field("reward3xpanel", &soundmanager::reward3xpanel)
            .field("rewardgetsound", &soundmanager::rewardgetsound)
            .field("hellosound", &soundmanager::hellosound)
            .field("skinchange", &soundmanager::skinchange)
            .field("surprise", &soundmanager::surprise)
            .field("menu", &soundmanager::menu)
            .field("loading", &soundmanager::loading)
            .field("goldminus", &soundmanager::goldminus)
            .field("playeranimator", &soundmanager::playeranimator)
            .method("gamepausedvoid", &soundmanager::gamepausedvoid)
            .method("gameplayvoid", &soundmanager::gameplayvoid)
            .method("getmyreward", &soundmanager::getmyreward)
            .method("skinchangeplay", &soundmanager::skinchangeplay)
            .method("goldminusplay", &soundmanager::goldminusplay)
            .method("beklepanel", &soundmanager::beklepanel);
    }

private:
    engine::Routine beklehello();
    bool opened_ = false;
};

}  // namespace game
