#pragma once
// The bot of level 8 (jump pads, pistons and balls). A jump pad launches it high
// and forward, turns it left for 0.5 s and back, and it picks a fresh target when
// it lands on "ground". From its first zip trigger on it hops at every grounded
// contact with a "ground" or "pistonground" trigger until it respawns. Balls knock
// it down as on the ball levels.
#include "game/bots/zip_copies.hpp"

namespace game {

class PatrolAgent8 : public ZipCopy {
public:
    bool isstarted = false;       // the race has started: ground triggers bring the agent back
    bool jumppadforce = false;    // launched by a jump pad: re-targets on landing
    bool slopekontrol = false;    // a slope exit is being confirmed
    engine::Ref<engine::GameObject> groundkontroldefoult, groundkontrolyeni;  // switched off / on at set-up

    // A jump request when grounded and zipping.
    void zipkontrol();
    // The jump pad's launch (level 8 only).
    void ultrazip();
    void setposes() override;
    void startmove() override;
    void LoadCheckPoint() override;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        ZipCopy::reflect(r);
        r.field("groundkontroldefoult", &PatrolAgent8::groundkontroldefoult)
            .field("groundkontrolyeni", &PatrolAgent8::groundkontrolyeni);
    }

protected:
    void setup() override;
    CopyRules copy_rules() const override;
    KnockRules knock_rules() const override;
    ZonePick zone_pick(int zone) const override;
    void jump(Jump kind) override;
    void jump_dropped(Jump kind) override;
    void copy_frame() override;
    void ground_exit_checked(bool still_on) override;

private:
    void land_on_ground();
    engine::Routine release();
    engine::Routine bekleload();
    engine::Routine beklezforce(Jump kind);
    engine::Routine pad_turn();
};

}  // namespace game
