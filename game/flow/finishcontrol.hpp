#pragma once
// The finish line of a level. In a race level runners that enter it before the
// quota is full qualify; in the survival level (levelint 9) it sits below the
// floor and whoever touches it is out. Once the round is decided one
// end-of-round routine records the bots still in the scene in the tournament
// state and loads the results scene.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/components.hpp"

namespace game {

class CameraManager;
class mainmanager;
class material_keeper;

// The round counter after the player passes a round: 0 -> 1 -> 2 -> 0.
int next_round_counter(int counter);

class finishcontrol : public engine::Component {
public:
    int levelint = 1;                              // build index of this level; 9 is the survival level
    int howmanywinner = 0;                         // round counter as read or advanced here
    bool finished = false;                         // the round is decided
    engine::Prefab matkeep_game;                   // tournament state made when none exists
    int qualifiedint = 0;                          // the round's quota, written by the round control
    int totalint = 0;                              // runners counted in the round, written by the round control
    engine::Ref<engine::Collider> finishcollider;  // switched off when the player survives the survival level
    std::vector<engine::Ref<engine::GameObject>> loosers;  // bots left when an end-of-round routine starts
    engine::Ref<material_keeper> matkeep_script;
    engine::Prefab cloudparticle;                  // puff where a runner enters, removed after 2 s
    engine::Ref<CameraManager> camerascript;
    engine::Ref<mainmanager> mainmanagerscript;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;

    // Copies the round's quota and total into the tournament state and records the level.
    void bekle();
    // Bots filled the quota: the player is out (starts the routine of that name).
    void beklelooser();
    // The player qualified in a race level.
    void beklelooserandwinner();
    // The player fell in the survival level.
    void beklesurvivalwinner();
    // The survival count reached the quota with the player still on the floor.
    void findwinners();

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &finishcontrol::levelint).field("qualifiedint", &finishcontrol::qualifiedint)
            .field("totalint", &finishcontrol::totalint).field("matkeep_game", &finishcontrol::matkeep_game)
            .field("finishcollider", &finishcontrol::finishcollider)
            .field("cloudparticle", &finishcontrol::cloudparticle)
            .field("camerascript", &finishcontrol::camerascript)
            .field("mainmanagerscript", &finishcontrol::mainmanagerscript)
            .method("bekle", &finishcontrol::bekle)
            .method("beklelooser", &finishcontrol::beklelooser)
            .method("beklelooserandwinner", &finishcontrol::beklelooserandwinner)
            .method("beklesurvivalwinner", &finishcontrol::beklesurvivalwinner)
            .method("findwinners", &finishcontrol::findwinners);
    }

private:
    // How the end-of-round routine records each bot it finds.
    enum class Record { Eliminated, Qualified, QualifiedUpToQuota };
    bool survival() const;
    void bot_entered(engine::GameObject& bot);
    void player_entered(engine::GameObject& player);
    void advance_round_counter();
    void puff(engine::Vec3 at, engine::Quat facing);
    void note_crossing(engine::GameObject& runner);
    material_keeper* keeper();
    engine::Routine record_bots(Record how, bool read_counter);

    int crossings_ = 0;  // runners that reached the line in this scene (the trace's place)
};

// Gates along a course: when the player passes an armed gate the next one is
// armed and this gate's colliders move to the passed-gate layer one by one.
class passcheck : public engine::Component {
public:
    bool passkontrol = false;                              // armed
    bool lastcheck = false;                                // the chain's last gate
    engine::Ref<passcheck> next_passcheck;
    int passint = 0;
    std::vector<engine::Ref<engine::Collider>> colliders;  // moved to layer 24 once passed

    void on_trigger_enter(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("passkontrol", &passcheck::passkontrol).field("lastcheck", &passcheck::lastcheck)
            .field("next_passcheck", &passcheck::next_passcheck).field("passint", &passcheck::passint)
            .field("colliders", &passcheck::colliders);
    }

private:
    engine::Routine move_colliders();
};

}  // namespace game
