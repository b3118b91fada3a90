#pragma once
// The bot of level 6 (swinging balls, slime, low-mass zones, a conveyor). On top
// of the candy-bar copies' common rules it jumps where the course's jump triggers
// draw a jump (normal, right or left; served at once, even in the air), lands into
// agent mode on "ground" volumes and re-targets in the landing zones, changes its
// body and speed in the kinematic, slime and low-mass zones, is pushed along the
// course by the conveyor while in body mode, and is knocked by the swinging balls
// along world x only.
#include "game/bots/candy_copies.hpp"

namespace game {

class PatrolAgent6 : public CandyCopy {
public:
    float forceSpeed = 10;        // conveyor strength
    bool kontrolsloped = false;   // a slope exit is being confirmed
    bool onconveyor = false;      // inside a "speederters" zone

    // A swinging ball hit the bot: knocked down, pushed along `direction` from 10 above.
    void swingballkick(engine::Vec3 direction, float forcebounce);
    // Landing-zone picks: the nearest point of gr11, of gr2.
    void setaraposes();
    void setaraposes2();
    void bekground();
    void beklegr();

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        CandyCopy::reflect(r);
        r.field("forceSpeed", &PatrolAgent6::forceSpeed)
            .method("bekground", &PatrolAgent6::bekground)
            .method("beklegr", &PatrolAgent6::beklegr);
    }

protected:
    CopyRules copy_rules() const override;
    ZonePick zone_pick(int zone) const override;
    void jump(Jump kind) override;
    void copy_frame() override;

private:
    // What a jump trigger asks for, from the draw it makes.
    void jump_trigger(engine::Name tag);
    void land_in_zone();
    void make_kinematic();
    engine::Routine checkiskin();
};

}  // namespace game
