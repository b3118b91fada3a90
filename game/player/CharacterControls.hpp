#pragma once
// The player's character: turns the stick into running relative to the race
// camera, keeps the body upright, adds its own gravity, jumps, caps the fall
// speed and plays its running animation and sounds. It stands still until the
// round control releases it with startmove().
//
// Movement and jumping live in CharacterControls.cpp; the reactions to
// obstacles, zones, the finish and checkpoints live in character_hits.cpp.
#include <string>
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"

namespace game {

class CameraManager;
class mainmanager;
class targets;

class CharacterControls : public engine::Component {
public:
    float rotateSpeed = 10;      // turn rate: share of the way to the wanted heading per second
    float rotateSpeedmax = 40;   // turn rate while "Vertical" is deflected (levels 1-5, 7, 8)
    float rotateSpeedmin = 25;   // turn rate while only "Horizontal" is deflected
    engine::Ref<engine::MeshRenderer> bodyrenderer, bagrenderer, glassrenderer;
    engine::Ref<engine::Animator> melloanimator;
    engine::Quat newrot;         // slide pose of the slide level
    bool skyrotgrounded = false; // slide level: landed and sliding
    float skyrotlerp = 5;
    float skyz = 0;              // roll of the slide pose in degrees
    float skyvelocity = 20;
    bool skyrot = false;         // slide level: launched, turning into the slide pose
    bool test10bool = false;     // slide level: launch request
    float slowspeed = 6;         // running speed inside a slow-down zone
    engine::Ref<engine::AudioSource> hexpopsound;
    engine::Ref<engine::GameObject> followtransform;  // the point the race camera follows
    engine::Ref<mainmanager> mainmanagerscript;
    bool speedleftkontrol = false;
    float jumpfloat = 8;         // vertical jump speed before the level's factor
    engine::Ref<CameraManager> cammanager;
    int levelint = 0;            // level number, written by the round control
    float candyforce = 10;
    engine::Vec3 hitDir;
    float gravityforce = 0;      // extra downward force: -(gravity x start mass)
    bool isgrounded = true;      // contact flag of the hit handlers (movement uses IsGrounded)
    engine::Vec3 velocityChange, velocity, targetVelocity;
    engine::Quat tr, targetRotation;
    engine::Vec3 targetDir;
    float h = 0, v = 0;          // last stick axes
    engine::Vec3 v2, h2;
    engine::Ref<targets> targetscript;
    engine::Ref<engine::GameObject> dusttransform;
    engine::Ref<engine::GameObject> dustparticle;
    engine::Vec3 newkickpos;
    float rotkickforce = 5000;
    float slowdownforce = 100;
    bool slowdown = false;
    engine::Ref<engine::AudioSource> jumpsound, kicksound, collisionsound, painsound;
    std::vector<std::string> jumpclips, kickclips, collisionclips, painclips;
    bool isstart = false;        // released by the round control; nothing moves before
    float kickforce = 10000;
    bool inbounce = false;       // knocked down: no steering, no turning
    float torkfloat = 50;
    float forceSpeed = 10;
    bool inspeed = false, inspeedters = false, inspeedleft = false;
    float speed = 9;             // running speed, units per second
    float resetspeed = 9;
    float airVelocity = 8;       // horizontal target speed in the air
    float gravity = 10;          // extra gravity, units per second squared
    float maxVelocityChange = 10;
    float jumpHeight = 2;
    float maxFallSpeed = 20;
    engine::Vec3 moveDir;        // stick direction, length 1 or 0
    engine::Ref<engine::GameObject> cam;  // "Camera Holder"
    engine::Ref<engine::Rigidbody> rb;
    float distToGround = 0;      // half height of the capsule, before the level's scale
    bool canMove = true;         // false while a push runs
    bool isStuned = false, wasStuned = false;
    float pushForce = 0;
    engine::Vec3 pushDir;
    engine::Vec3 checkPoint;     // where a fall returns the character
    bool slide = false;          // slippery mode
    std::string sceneName;

    // Released by the round control when the countdown ends.
    void startmove();
    // Each plays a random clip of its kind on its source.
    void jumpsoundplay();
    void kicksoundplay();
    void painsoundplay();
    void collisionsoundplay();
    // Ray straight down against the floor layer only.
    bool IsGrounded() const;
    float CalculateJumpVerticalSpeed() const;

    // Hits, zones and the finish (character_hits.cpp).
    // Hides the body, bag and glasses (the finish line, once the round is decided).
    void renderkapat();

    // Knock-downs: each frees the body and schedules its recovery by name (character_hits.cpp).
    // Sweeper hit: lifted along the own up axis, then pushed along `forcedirect` below the feet.
    void playerkick(engine::Vec3 forcedirect, float forcebounce);
    // Propeller hit: a straight push of seven times `forcebounce`.
    void pervaneplayerkick(engine::Vec3 forcedirect, float forcebounce);
    // Swinging-ball and level-6 bouncer hit: a side push at a point above the character.
    void swingballkick(engine::Vec3 forcedirect, float forcebounce);
    // Launched-ball hit: thrown backwards and down with a roll.
    void playerballkick();
    // Locked-door hit: stopped and thrown back.
    void wallkick();
    // Candy-bar hit: spins about the vertical axis only; ignored while already knocked down.
    void candybarHitPlayer(engine::Vec3 velocityF, float time = 0);
    // A push away from a "cheese" body; the body may turn about Y and Z only.
    void cheesekick(engine::Vec3 forcedirect);
    // Thrown over at the finish; no recovery follows.
    void loserkick();
    // Bomb blast: the bomb adds its own explosion impulse afterwards.
    void bombkontrol();
    // Frees the body and gets up after 1.5 s (also the tail of most knock-downs).
    void kick();
    void readywallkick();
    void cheesewaitkick();
    // Timed pushes: the velocity is forced to the fading push until `time` runs out.
    void HitPlayerforjump(engine::Vec3 velocityF, float time);
    void swingballHitPlayer(engine::Vec3 velocityF, float time);
    // Jump pad: a high jump forward, then the run speed back after 0.1 s.
    void ultrazip();
    void bekleultrazforce();
    // Back to the last checkpoint after a fall, upright and at rest.
    void LoadCheckPoint();
    // Recovery calls: rotation frozen again, steering back; the first four also reset the camera's turning.
    void beklekalk();
    void beklekalkcandy();
    void bekle7kalk();
    void beklewallkalk();
    void beklekickkalk();
    void beklemove();
    // Routines of the timed pushes and of a wait for the ground.
    engine::Routine Decrease(float value, float duration);
    engine::Routine DecreaseBall(float value, float duration);
    engine::Routine bekletork(float value, float duration);
    engine::Routine CheckGrounded();

    void on_collision_enter(const engine::Collision& c) override;
    void on_collision_exit(const engine::Collision& c) override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("rotateSpeed", &CharacterControls::rotateSpeed)
            .field("rotateSpeedmax", &CharacterControls::rotateSpeedmax)
            .field("rotateSpeedmin", &CharacterControls::rotateSpeedmin)
            .field("bodyrenderer", &CharacterControls::bodyrenderer)
            .field("bagrenderer", &CharacterControls::bagrenderer)
            .field("glassrenderer", &CharacterControls::glassrenderer)
            .field("melloanimator", &CharacterControls::melloanimator)
            .field("skyrotlerp", &CharacterControls::skyrotlerp).field("skyz", &CharacterControls::skyz)
            .field("skyvelocity", &CharacterControls::skyvelocity).field("test10bool", &CharacterControls::test10bool)
            .field("slowspeed", &CharacterControls::slowspeed).field("hexpopsound", &CharacterControls::hexpopsound)
            .field("followtransform", &CharacterControls::followtransform)
            .field("jumpfloat", &CharacterControls::jumpfloat).field("levelint", &CharacterControls::levelint)
            .field("candyforce", &CharacterControls::candyforce)
            .field("dusttransform", &CharacterControls::dusttransform)
            .field("rotkickforce", &CharacterControls::rotkickforce)
            .field("slowdownforce", &CharacterControls::slowdownforce)
            .field("jumpsound", &CharacterControls::jumpsound).field("kicksound", &CharacterControls::kicksound)
            .field("collisionsound", &CharacterControls::collisionsound)
            .field("painsound", &CharacterControls::painsound).field("jumpclips", &CharacterControls::jumpclips)
            .field("kickclips", &CharacterControls::kickclips)
            .field("collisionclips", &CharacterControls::collisionclips)
            .field("painclips", &CharacterControls::painclips).field("kickforce", &CharacterControls::kickforce)
            .field("torkfloat", &CharacterControls::torkfloat).field("forceSpeed", &CharacterControls::forceSpeed)
            .field("speed", &CharacterControls::speed).field("resetspeed", &CharacterControls::resetspeed)
            .field("airVelocity", &CharacterControls::airVelocity).field("gravity", &CharacterControls::gravity)
            .field("maxVelocityChange", &CharacterControls::maxVelocityChange)
            .field("jumpHeight", &CharacterControls::jumpHeight)
            .field("maxFallSpeed", &CharacterControls::maxFallSpeed).field("slide", &CharacterControls::slide)
            .method("startmove", &CharacterControls::startmove)
            .method("jumpsoundplay", &CharacterControls::jumpsoundplay)
            .method("kicksoundplay", &CharacterControls::kicksoundplay)
            .method("painsoundplay", &CharacterControls::painsoundplay)
            .method("collisionsoundplay", &CharacterControls::collisionsoundplay)
            .method("renderkapat", &CharacterControls::renderkapat)
            .method("playerballkick", &CharacterControls::playerballkick)
            .method("wallkick", &CharacterControls::wallkick).method("loserkick", &CharacterControls::loserkick)
            .method("bombkontrol", &CharacterControls::bombkontrol).method("kick", &CharacterControls::kick)
            .method("readywallkick", &CharacterControls::readywallkick)
            .method("cheesewaitkick", &CharacterControls::cheesewaitkick)
            .method("ultrazip", &CharacterControls::ultrazip)
            .method("bekleultrazforce", &CharacterControls::bekleultrazforce)
            .method("LoadCheckPoint", &CharacterControls::LoadCheckPoint)
            .method("beklekalk", &CharacterControls::beklekalk)
            .method("beklekalkcandy", &CharacterControls::beklekalkcandy)
            .method("bekle7kalk", &CharacterControls::bekle7kalk)
            .method("beklewallkalk", &CharacterControls::beklewallkalk)
            .method("beklekickkalk", &CharacterControls::beklekickkalk)
            .method("beklemove", &CharacterControls::beklemove);
    }

private:
    // How one level's physics step differs from the shared one.
    struct StepRules {
        bool turn_rate_switch;   // rotateSpeedmin / rotateSpeedmax by "Vertical"
        bool inrot_from_stick;   // the stick's "Vertical" sets the camera's turning mode
        bool jump_in_step;       // the jump is served in the physics step as well
        bool chatty;             // the airborne debug lines of the slippery levels
    };
    static const StepRules* rules_for(int level);

    void read_stick();
    void frame_jump();
    void zone_impulses();
    void animate_run();
    void movement_step(const StepRules& rules);
    void turn(const StepRules& rules);
    void grounded_step();
    void airborne_step(const StepRules& rules);
    void step_jump();
    void slide_steps();
    void add_extra_gravity();
    void jump_dust();
    void set_run(bool on);
    void apply_level_setup();
    void play_random(engine::AudioSource* source, const std::vector<std::string>& clips);
    engine::Routine bekleskyjump();
    // Shared steps of the knock-down family (character_hits.cpp).
    void knocked_down();                  // inbounce and the pain and kick sounds
    void get_up(bool reset_camera);       // the recovery calls
    void set_camera_inrot(bool on);
    void store_push(engine::Vec3 velocityF);
};

}  // namespace game
