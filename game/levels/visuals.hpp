#pragma once
// Purely visual movers: scrolling textures (conveyors) and a screen image that
// slides off to the left and goes.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"
#include "engine/render/components.hpp"

namespace engine {
class UiRect;
}

namespace game {

// Scrolls its renderer's texture with the game clock: offset = time x scroll.
class texture_offset : public engine::Component {
public:
    float ScrollX = 0.5f, ScrollY = 0.5f;
    engine::Ref<engine::MeshRenderer> rend;

    void on_enable() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("ScrollX", &texture_offset::ScrollX).field("ScrollY", &texture_offset::ScrollY);
    }
};

// Starts scrolling along y after a random wait, so neighbouring belts are out of step.
class texture_offset1 : public engine::Component {
public:
    float ScrollX = 0.5f, ScrollY = 0.5f;   // x is kept for the scenes; the belt scrolls along y only
    float OffsetX = 0, OffsetY = 0;
    float bekletime = 0;                     // the drawn wait
    bool run = false;
    engine::Ref<engine::MeshRenderer> rend;

    void start() override;
    void fixed_update() override;
    void beklerun();

    template <class R>
    static void reflect(R& r) {
        r.field("ScrollX", &texture_offset1::ScrollX).field("ScrollY", &texture_offset1::ScrollY)
            .field("OffsetX", &texture_offset1::OffsetX).field("OffsetY", &texture_offset1::OffsetY)
            .method("beklerun", &texture_offset1::beklerun);
    }
};

// A screen image that slides left by `movespeed` pixels per second and goes after 2 s.
class random_image_move : public engine::Component {
public:
    float movespeed = 3000;
    engine::Vec2 startpos;

    void start() override;
    void fixed_update() override;
    void bekledestroy();

    template <class R>
    static void reflect(R& r) {
        r.field("movespeed", &random_image_move::movespeed).method("bekledestroy", &random_image_move::bekledestroy);
    }
};

}  // namespace game
