#pragma once
#include "game/bots/hex_runner.hpp"

namespace game {

class deaddetector;

// Hex-floor survival level. The bot learns about holes only through its three
// probes ahead (left, front, right): it turns away from holes, and when holes
// lie ahead, left and right at once for longer than `timerreset` it turns
// round by 130 degrees and makes a dead jump across.
class PatrolAgent9 : public HexRunner {
public:
    // Steering: 0 turns left, 1 runs straight, 2 turns right.
    int director = 1;
    float rotlerpfloat = 5;        // turn rate factor
    float turnminfloat = 8, turnmaxfloat = 14;  // turn rate range for a hole on one side
    engine::Quat saquat, soquat;   // this frame's right and left turn targets
    // Hole flags written by the probes (0 or 1), and the probe that last saw its hole clear.
    int leftint = 0, frontint = 0, rightint = 0;
    int whatislast = 1;
    // Dead turn.
    engine::Ref<deaddetector> sadetector, sodetector;  // right and left side probes
    bool sahexatojump = false, sohexatojump = false;
    engine::Quat deadquatsa, deadquatso;  // right-side and left-side targets
    bool deaddetectturn = false;
    bool indeadjump = false;
    engine::Ref<engine::GameObject> deadhexadetector;  // switched off when a dead turn begins
    float timer = 0;
    float timerreset = 1;          // grace time before a dead turn, seconds
    // Stall watch.
    float timerdead = 0;
    float timerdeadreset = 1;

    bool serves_level(int level) const override { return level == 9; }
    void randomanimation() override {}

    // A probe's flag changed: the hole decision.
    void holecontrol();
    void turnleft();
    void turnright();
    void makedecision();
    // Trapped: turn 130 degrees away from the side that shows a hole and jump shortly after.
    void deadturn();
    void bekledetect();
    void botdeadjump();
    void beklezforce();
    // The flag a probe reports for `side` (0 left, 1 front, 2 right).
    int& hole_flag(int side);

    void update() override;
    void fixed_update() override;

    template <class R>
    static void reflect(R& r) {
        HexRunner::reflect(r);
        r.field("rotlerpfloat", &PatrolAgent9::rotlerpfloat).field("turnminfloat", &PatrolAgent9::turnminfloat)
            .field("turnmaxfloat", &PatrolAgent9::turnmaxfloat).field("sadetector", &PatrolAgent9::sadetector)
            .field("sodetector", &PatrolAgent9::sodetector)
            .field("deadhexadetector", &PatrolAgent9::deadhexadetector)
            .field("timerreset", &PatrolAgent9::timerreset).field("timerdeadreset", &PatrolAgent9::timerdeadreset)
            .method("holecontrol", &PatrolAgent9::holecontrol).method("turnleft", &PatrolAgent9::turnleft)
            .method("turnright", &PatrolAgent9::turnright).method("makedecision", &PatrolAgent9::makedecision)
            .method("deadturn", &PatrolAgent9::deadturn).method("bekledetect", &PatrolAgent9::bekledetect)
            .method("botdeadjump", &PatrolAgent9::botdeadjump).method("beklezforce", &PatrolAgent9::beklezforce);
    }

protected:
    void setup() override;
    float start_scale() const override { return 1.9f; }
    void makemove() override;

private:
    // Left or right from the probe that last saw its hole clear (1: either, at random).
    int side_from_last();
    engine::Routine checktohole();
    void stall_watch(float dt);
    void dead_turn_step(float dt);
    void steer(float dt);
};

}  // namespace game
