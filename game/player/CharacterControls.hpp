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
            .method("renderkapat", &CharacterControls::renderkapat);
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
};

}  // namespace game
