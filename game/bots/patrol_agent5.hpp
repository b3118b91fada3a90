#pragma once
// The bot of level 5 (candy bars and ledges). On top of the candy-bar copies'
// common rules it jumps only where a jump marker asks (an upward shove, then a
// forward one), lands back into agent mode on any floor, and keeps a stall watch
// that a candy-bar hit arms: a bot left standing still too long picks a new target.
#include "game/bots/candy_copies.hpp"

namespace game {

class PatrolAgent5 : public CandyCopy {
public:
    bool stopdenetle = false;   // the stall watch is armed
    float bekletime = 2;        // seconds of standing still left before a new pick
    float bekletimereset = 2;   // the countdown's start value

    // The two-shove jump: up now, forward 0.3 s later (beklezforce).
    void botjump();
    void beklezforce();

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;
    void on_collision_exit(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        CandyCopy::reflect(r);
        r.field("stopdenetle", &PatrolAgent5::stopdenetle).field("bekletime", &PatrolAgent5::bekletime)
            .field("bekletimereset", &PatrolAgent5::bekletimereset)
            .method("beklezforce", &PatrolAgent5::beklezforce);
    }

protected:
    CopyRules copy_rules() const override;
    ZonePick zone_pick(int zone) const override;
    void jump(Jump kind) override;
    void copy_frame() override;
    void candy_hit_begins() override { stopdenetle = false; }
    void candy_hit_ends() override { stopdenetle = true; }

private:
    void stall_watch();
};

}  // namespace game
