#pragma once
// The bomb of the zip field: the first runner to enter its zone starts the timer
// animation; when the timer ends (its clip calls bombfunc) every runner still
// inside is knocked down and thrown by one explosion impulse, one runner per frame.
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/components.hpp"

namespace game {

class bomber : public engine::Component {
public:
    float power = 10;        // explosion impulse
    float radius = 5;
    float upforce = 1;       // upward modifier of the explosion
    engine::Ref<engine::Animator> timeranimator;
    engine::Prefab dumanparticle;   // smoke, gone after 3 s
    std::vector<engine::Ref<engine::Collider>> botTriggerList, playerTriggerList;
    bool inanimation = false;       // the timer runs
    bool bombkontrol = false;       // the bomb has gone off at least once

    // Called by the timer clip when the countdown ends.
    void bombfunc();

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("power", &bomber::power).field("radius", &bomber::radius).field("upforce", &bomber::upforce)
            .field("timeranimator", &bomber::timeranimator).field("dumanparticle", &bomber::dumanparticle)
            .method("bombfunc", &bomber::bombfunc);
    }

private:
    engine::Routine bombforce();
    // Throws one runner; false when it has no body (and so costs no frame).
    bool blast(engine::Collider& runner, bool is_player);
    void set_timer(bool on);
};

}  // namespace game
