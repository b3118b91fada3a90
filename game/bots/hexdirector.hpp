#pragma once
// A hole probe of the hex-floor bot (three on each: left, front, right). Every
// frame it casts a short ray along its own forward axis against the hole
// markers' layers and tells its bot when a hole appears and when it clears.
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/components.hpp"

namespace game {

class PatrolAgent9;

class hexdirector : public engine::Component {
public:
    engine::Ref<engine::GameObject> cubetransform;  // ray origin; the probe itself when empty
    float distToGround = 2;                         // ray length is distToGround + 0.05
    int layer1 = 15, layer2 = 11;
    unsigned layermask1 = 0, layermask2 = 0, layermask = 0;  // recomputed before every cast
    int whatdetect = 1;                             // the side reported: 0 left, 1 front, 2 right
    engine::Ref<PatrolAgent9> patrolscript;
    bool detected = false;                          // reported a hole, not yet its clearing
    bool colorcheck = false;                        // a clearing report is pending
    engine::Ref<engine::MeshRenderer> thismesh;     // shows inmat while it sees a hole
    engine::MaterialRef inmat, resetmat;

    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("cubetransform", &hexdirector::cubetransform).field("distToGround", &hexdirector::distToGround)
            .field("layer1", &hexdirector::layer1).field("layer2", &hexdirector::layer2)
            .field("whatdetect", &hexdirector::whatdetect).field("patrolscript", &hexdirector::patrolscript)
            .field("thismesh", &hexdirector::thismesh).field("inmat", &hexdirector::inmat)
            .field("resetmat", &hexdirector::resetmat);
    }

private:
    bool cast();
    void report(bool hole);
};

}  // namespace game
