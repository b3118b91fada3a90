#pragma once
// What every bot behaviour copy shares: the references to the bot's parts, the
// two movement modes (agent or body), steering to the current target, and the
// knock-down, get-up and respawn protocol. The protocol is written once here;
// each level family's class on top of it keeps only what its levels do
// differently (KnockRules and the virtual hooks below).
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/nav/components.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"
#include "game/bots/botsoundmanager.hpp"  // reflect() below needs the whole type in every copy

namespace game {

class targets;

class BotAgentBase : public engine::Component {
public:
    using Group = std::vector<engine::Ref<engine::GameObject>>;

    // Parts of the bot, set on the template.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::MeshRenderer> bodyrenderer, glassrenderer, bagrenderer;
    engine::Ref<engine::Animator> melloanimator;
    engine::Ref<engine::GameObject> dusttransform;
    engine::Ref<botsoundmanager> soundmanager;
    engine::Ref<engine::GameObject> silindirkontrol;  // switched off where bots need no cylinder sense
    engine::Ref<targets> targetscript;

    int levelint = 1;
    float jumpfloat = 10;
    float jumperfloat = 8;       // spread of the timed random jump
    int jumperint = 1;           // timed-jump class (4 never jumps)
    float agentspeedup = 10;     // inside speed zones
    float agentspeeddown = 5;    // inside slow-down zones
    float agentspeedreset = 8;   // after leaving a speed zone
    float gravity = 10;
    float jumpHeight = 2;
    float gravityfloat = 0;      // extra downward force per frame: mass x gravity x factor
    float kickforce = 10000;     // ball and wall knock-backs
    float rotkickforce = 5000;   // rotator and cheese knock-ups
    float minRemainingDistance = 0.5f;
    int checkpoint = 0;          // checkpoint zone the bot is in

    bool isgrounded = true;
    bool inagent = false;        // agent mode; false while the body flies or tumbles
    bool isstart = false;        // released by the round control
    bool sloped = false;         // on a climb: no gravity, no extra gravity
    bool injump = false, injumplucky = false, injumplast = false, beklezip = false;  // jump requests
    bool lastjump = false;       // the big jump was made; cleared by "resetlucky"
    bool jumpkilit = false;      // blocks the timed random jump
    bool zipladi = false;        // left the ground by jumping
    bool inbounce = false;       // knocked down
    bool injumpball = false;     // hit by a ball
    bool loadcheck = false;      // respawned, waiting for ground
    bool nearplayer = false;     // the player is close: only then the bot asks for sounds
    bool setposbool = false;     // a target pick requested for the next frame
    engine::Vec3 checkPoint;     // respawn position
    engine::Vec3 newkickpos;     // where the rotator knock-up pushes
    std::vector<engine::Ref<engine::GameObject>> points;  // current target list
    int destinationPoint = 0;    // next index of `points` for GoToNextPoint; only grows

    // Called before the race by the controller; the draw has no visible effect.
    virtual void randomanimation();
    // Releases the bot: after a short random stagger it runs in agent mode.
    virtual void startmove();
    // Hides the body, glasses and bag (a bot that crossed the line after the quota filled).
    void renderkapat();
    // Throws the bot forward with a spin (kept for the round end; nothing calls it yet).
    void loserkick();
    // √(2 × jumpHeight × gravity).
    float CalculateJumpVerticalSpeed() const;

    // --- steering ---
    // Steers to points[0] in agent mode; otherwise waits (CheckGrounded) for agent mode.
    void godirectnext();
    // Steers once to points[destinationPoint] and advances the index.
    void GoToNextPoint();
    // Picks the target for the current zone (the level's table).
    virtual void setposes() {}

    // --- knock-down family ---
    virtual void kick();
    void botkick();
    void rotkick(engine::Vec3 direction, float forcebounce);
    void pervanekick(engine::Vec3 direction, float forcebounce);
    void cheesekick(engine::Vec3 direction);
    // A bouncer's timed push: body velocity, then a forward force for `time` seconds.
    void HitBotforjump(engine::Vec3 velocity, float time);
    void HitBot(engine::Vec3 velocity, float time);
    // Ball hit and its own get-up.
    void botballkick();
    void ballkick();
    virtual void beklekick_kalk();
    // Get-ups.
    virtual void beklekalk();
    void beklekalk2();
    // Back to the last checkpoint with zero velocity.
    virtual void LoadCheckPoint();

    void on_enable() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& c) override;
    void on_collision_exit(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        r.field("rb", &BotAgentBase::rb).field("agent", &BotAgentBase::agent)
            .field("bodyrenderer", &BotAgentBase::bodyrenderer).field("glassrenderer", &BotAgentBase::glassrenderer)
            .field("bagrenderer", &BotAgentBase::bagrenderer).field("melloanimator", &BotAgentBase::melloanimator)
            .field("dusttransform", &BotAgentBase::dusttransform).field("soundmanager", &BotAgentBase::soundmanager)
            .field("silindirkontrol", &BotAgentBase::silindirkontrol)
            .field("levelint", &BotAgentBase::levelint).field("jumpfloat", &BotAgentBase::jumpfloat)
            .field("jumperfloat", &BotAgentBase::jumperfloat).field("jumperint", &BotAgentBase::jumperint)
            .field("agentspeedup", &BotAgentBase::agentspeedup).field("agentspeeddown", &BotAgentBase::agentspeeddown)
            .field("agentspeedreset", &BotAgentBase::agentspeedreset).field("gravity", &BotAgentBase::gravity)
            .field("jumpHeight", &BotAgentBase::jumpHeight).field("kickforce", &BotAgentBase::kickforce)
            .field("rotkickforce", &BotAgentBase::rotkickforce)
            .field("minRemainingDistance", &BotAgentBase::minRemainingDistance)
            .field("checkpoint", &BotAgentBase::checkpoint)
            .method("randomanimation", &BotAgentBase::randomanimation)
            .method("startmove", &BotAgentBase::startmove)
            .method("renderkapat", &BotAgentBase::renderkapat)
            .method("kick", &BotAgentBase::kick)
            .method("botkick", &BotAgentBase::botkick)
            .method("beklekalk", &BotAgentBase::beklekalk)
            .method("beklekalk2", &BotAgentBase::beklekalk2)
            .method("beklekick_kalk", &BotAgentBase::beklekick_kalk)
            .method("LoadCheckPoint", &BotAgentBase::LoadCheckPoint)
            .method("loserkick", &BotAgentBase::loserkick);
    }

    // Whether this copy is the one that drives bots in scene `level`.
    virtual bool serves_level(int level) const = 0;

protected:
    // How the get-ups of this copy differ between levels.
    struct KnockRules {
        float kick_getup = 2.0f;      // seconds from kick() to beklekalk
        bool getup_checks_mesh = false;  // beklekalk: mesh test first, then watch the restart (beklekalkkontrol)
        bool getup_needs_ground = true;  // beklekalk does nothing while airborne
        bool respawn_clears_points = false;
        bool respawn_zeroes_agent = true;  // LoadCheckPoint also zeroes the agent's velocity
        bool kick_stops_agent = false;     // kick() halts the agent before switching it off
        float rotkick_depth = 100;         // how far below the bot the rotator knock-up pushes
        float cheese_factor = 1;           // cheesekick pushes with direction x factor x rotkickforce
        float ball_getup_retry = 0;        // beklekick_kalk off the mesh tries again after this (0: never)
        bool agent_on_stands_up = false;   // agent_on first stands a bot lying on its back up on the mesh
    };
    virtual KnockRules knock_rules() const { return {}; }

    // Once, the first time the behaviour is enabled: the level's own set-up.
    virtual void setup();
    // Factor of the extra gravity (mass x gravity x factor).
    virtual float gravity_factor() const { return 0.5f; }

    // Agent on/off together with the mode flag.
    void agent_on();
    void agent_off();
    // The body settings every jump starts from: gravity on, dynamic, only rotation frozen.
    void free_body_for_jump();
    // A sound for the bot's sound player, asked for only while the player is close (traced as "bot_sound").
    void request_sound(void (botsoundmanager::*play)(), const char* sound);
    // Dust at the feet, the run clip and the jump sound.
    void jump_effects();
    // A switched-off agent reports itself off the mesh. This looks for the mesh under the bot's body
    // (lying or on its back included) and, when there is some, stands the bot upright on it.
    bool stand_on_mesh();
    // Destination := last element of `points` (left unchanged when empty).
    void steer_to_last_point();
    void set_run(bool on);
    void freeze_rotation();

    // Ground contacts: a runner crossing from one floor piece to the next touches the new one
    // before it leaves the old one, so the flag follows the count, not the last exit.
    void ground_contact_begins();
    void ground_contact_ends();

    engine::Routine waitmove();
    engine::Routine CheckGrounded();
    engine::Routine Decrease(float value, float duration);
    engine::Routine beklekalkkontrol();

private:
    bool set_up_ = false;
    int ground_contacts_ = 0;
};

// Target rules over one group of points (shared by every copy that picks by zone).
namespace target_rules {
// Index of the point nearest `from` (squared distance, strictly smaller wins: ties keep the first); -1 if empty.
int closest(const BotAgentBase::Group& group, engine::Vec3 from);
}  // namespace target_rules

}  // namespace game
