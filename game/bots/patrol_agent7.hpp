#pragma once
// The bot of level 7 (the zip field with bombs). Entering the field ("ziprandom")
// makes every bot jump once; from then on a zipper (3 bots in 5) jumps again at
// each pad ("ground" trigger) it lands on, normal 7 times in 9 and to either side
// once in 9, while any other bot is pushed forward by physics until it bumps into
// a pad edge ("hexetraf"), which makes it jump too. A bomb throws the bots inside
// its blast and they get up 1 to 1.5 s after they land. A "cheese" volume puts a
// bot back into agent mode. Its extra gravity is the full mass x gravity, added
// every physics step.
#include "game/bots/zip_copies.hpp"

namespace game {

class PatrolAgent7 : public ZipCopy {
public:
    bool zipper = false;          // jumps at every pad of the field (drawn at set-up)
    bool inmaze = false;          // in the zip field
    bool mazemove = false;        // pushed forward by physics
    float mazemovefloat = 300;    // forward push rate: step time x this = units per second
    bool inexplode = false;       // thrown by a bomb
    bool inbeklebombkalk = false; // the bomb get-up is pending

    // The zip jump draw (only when grounded and allowed by `zipzip`).
    void zipkontrol();
    // Called by the bomb for each bot in its blast, just before the blast pushes it.
    void bombkontrol();
    // Upright again after a bomb, facing along the course.
    void beklebombkalk();
    void kick() override;
    void LoadCheckPoint() override;

    void update() override;
    void fixed_update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        ZipCopy::reflect(r);
        r.field("mazemovefloat", &PatrolAgent7::mazemovefloat)
            .method("bombkontrol", &PatrolAgent7::bombkontrol)
            .method("beklebombkalk", &PatrolAgent7::beklebombkalk);
    }

protected:
    void setup() override;
    float gravity_factor() const override { return 1.0f; }
    CopyRules copy_rules() const override;
    ZonePick zone_pick(int zone) const override;
    void jump(Jump kind) override;
    void copy_frame() override;

private:
    // Lands on a pad of the field: a due bomb get-up is scheduled, then the zip or the push.
    void land_on_pad();
    void schedule_bomb_getup();
    engine::Routine zip_forward(Jump kind);
    bool pushing_ = false;  // the forward push was applied last step (its log is written once per push)
};

}  // namespace game
