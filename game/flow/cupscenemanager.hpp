#pragma once
// The cup ceremony after a won final: the player's figure stands with the cup
// in his skin while figures in random skins tumble in every 0.75 s; the reward
// panel opens, and the player collects the cup reward (three times as much
// after a rewarded ad) and goes back to the main menu.
#include <atomic>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/frontend/ad_screens.hpp"

namespace engine {
class AudioSource;
class MeshRenderer;
}  // namespace engine

namespace game {

class cupscenemanager : public engine::Component {
public:
    // Requests raised by the ad wrapper while this screen is active.
    static inline std::atomic<bool>& reklamin = adscreens::cup.reklamin;
    static inline std::atomic<bool>& reklamout = adscreens::cup.reklamout;
    static inline std::atomic<bool>& inrewardad = adscreens::cup.inrewardad;
    static inline std::atomic<bool>& isrewarded = adscreens::cup.isrewarded;

    int whatses = 0;
    bool inses = false;
    engine::Ref<engine::GameObject> loadingpanel;
    engine::Ref<engine::GameObject> reward3xpanel;
    engine::Ref<engine::AudioSource> rewardgetsound;
    int rewardint = 0;          // the cup reward in gold
    int currentgold = 0;
    float torkfloat = 0;        // torque about each tumbling figure's own forward axis
    engine::Ref<engine::GameObject> collectbutton;
    engine::Ref<engine::GameObject> finishpanel;
    int playermatint = 0;
    engine::Ref<engine::MeshRenderer> botbodyrenderer, botbagrenderer, botglassrenderer;  // the player's figure
    engine::Ref<engine::MeshRenderer> botbodyrenderer2, botbagrenderer2, botglassrenderer2;  // figure spawned last
    std::vector<engine::MaterialRef> bagmaterials, bodymaterials, glassmaterials;
    engine::Prefab botprefab;
    std::vector<engine::Ref<engine::GameObject>> spawnposes;
    engine::Ref<engine::GameObject> newpos;

    void start() override;
    void update() override;

    // --- buttons ---
    void getrewardbutton();
    void get3xrewardbutton();
    void reward3xgetbutton();
    void beklemenu();

    template <class R>
    static void reflect(R& r) {
        r.field("loadingpanel", &cupscenemanager::loadingpanel).field("reward3xpanel", &cupscenemanager::reward3xpanel)
            .field("rewardgetsound", &cupscenemanager::rewardgetsound).field("rewardint", &cupscenemanager::rewardint)
            .field("torkfloat", &cupscenemanager::torkfloat).field("collectbutton", &cupscenemanager::collectbutton)
            .field("finishpanel", &cupscenemanager::finishpanel)
            .field("botbodyrenderer", &cupscenemanager::botbodyrenderer)
            .field("botbagrenderer", &cupscenemanager::botbagrenderer)
            .field("botglassrenderer", &cupscenemanager::botglassrenderer)
            .field("bagmaterials", &cupscenemanager::bagmaterials).field("bodymaterials", &cupscenemanager::bodymaterials)
            .field("glassmaterials", &cupscenemanager::glassmaterials).field("botprefab", &cupscenemanager::botprefab)
            .field("spawnposes", &cupscenemanager::spawnposes)
            .method("getrewardbutton", &cupscenemanager::getrewardbutton)
            .method("get3xrewardbutton", &cupscenemanager::get3xrewardbutton)
            .method("reward3xgetbutton", &cupscenemanager::reward3xgetbutton)
            .method("beklemenu", &cupscenemanager::beklemenu);
    }

private:
    engine::Routine beklebots();
    engine::Routine beklepanel();
    void spawn_figure();
    void collect(int amount, const char* reason);
};

}  // namespace game
