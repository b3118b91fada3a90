#pragma once
// One floor tile of the hex-floor level. The round control opens its trigger
// after the countdown; a runner entering the trigger plays the tile's fall
// animation, whose events first mark the tile as a hole for the bots' probes
// (hexfirst) and then take the floor away (hexyoket). Nothing restores a tile.
#include <cstdint>
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"

namespace game {

class hexcontroller : public engine::Component {
public:
    bool isstand = false;                        // falls like any tile but never shows as a hole
    engine::Ref<engine::Animation> hexanim;      // the fall; its events call hexfirst, then hexyoket
    engine::Ref<engine::Collider> colcollider;   // the trigger tagged "triggerhex"
    engine::Ref<engine::Collider> hexcollider;   // the solid floor
    engine::Ref<engine::Collider> holcol1, holcol2;  // hole markers on the probes' layers
    int katint = 0;                              // colour set 1..4; anything else keeps the material
    engine::Ref<engine::MeshRenderer> hexmesh;
    std::vector<engine::MaterialRef> kat1, kat2, kat3, kat4;
    std::vector<engine::Ref<engine::GameObject>> hexgroup;

    // Arms the tile: its trigger starts taking runners.
    void hexopen();
    // First event of the fall: the tile cannot be started again and shows as a hole.
    void hexfirst();
    // Later event of the fall: the floor and the mesh are gone.
    void hexyoket();
    // A runner entered the trigger: the fall animation plays (method "hexanim").
    void play_fall();

    void on_enable() override;

    // Counts the floors taken away so far (all tiles, all scenes): a runner's ground test
    // made at the same spot holds until it changes.
    static uint64_t floor_changes() { return floor_changes_; }

    template <class R>
    static void reflect(R& r) {
        r.field("isstand", &hexcontroller::isstand).field("hexanim", &hexcontroller::hexanim)
            .field("colcollider", &hexcontroller::colcollider).field("hexcollider", &hexcontroller::hexcollider)
            .field("holcol1", &hexcontroller::holcol1).field("holcol2", &hexcontroller::holcol2)
            .field("katint", &hexcontroller::katint).field("hexmesh", &hexcontroller::hexmesh)
            .field("kat1", &hexcontroller::kat1).field("kat2", &hexcontroller::kat2)
            .field("kat3", &hexcontroller::kat3).field("kat4", &hexcontroller::kat4)
            .field("hexgroup", &hexcontroller::hexgroup)
            .method("hexopen", &hexcontroller::hexopen).method("hexfirst", &hexcontroller::hexfirst)
            .method("hexyoket", &hexcontroller::hexyoket).method("hexanim", &hexcontroller::play_fall);
    }

private:
    bool coloured_ = false;
    static inline uint64_t floor_changes_ = 0;
};

// The tile whose trigger `trigger` is (its controller sits on the trigger's object or above it).
hexcontroller* tile_of(engine::GameObject& trigger);

}  // namespace game
