#pragma once
// A capped ball spawner that launches only on request: topkontorol() throws one
// ball while fewer than `toptotal` are out; raising the class-wide `topeksi` asks
// for a replacement (one ball fewer is counted, then one is thrown).
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/reflect.hpp"

namespace game {

class topcounter : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> topposes;   // launch points
    engine::Prefab topprefab;
    engine::Ref<engine::GameObject> toppartpos1, toppartpos2; // effect positions of points 0 and 1
    engine::Ref<engine::Animation> top1anim, top2anim;
    engine::Prefab topparticle;
    int topsayi = 0;      // balls out
    int toptotal = 0;     // cap
    // One request flag for the whole program, polled and cleared by the next frame step.
    static inline bool topeksi = false;

    void update() override;
    void topkontorol();

    template <class R>
    static void reflect(R& r) {
        r.field("topposes", &topcounter::topposes).field("topprefab", &topcounter::topprefab)
            .field("toppartpos1", &topcounter::toppartpos1).field("toppartpos2", &topcounter::toppartpos2)
            .field("top1anim", &topcounter::top1anim).field("top2anim", &topcounter::top2anim)
            .field("topparticle", &topcounter::topparticle).field("topsayi", &topcounter::topsayi)
            .field("toptotal", &topcounter::toptotal).method("topkontorol", &topcounter::topkontorol);
    }
};

}  // namespace game
