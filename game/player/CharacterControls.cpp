/*
 * Splits the character's control between frames and physics steps. update() samples the stick into
 * moveDir, h and v, and handles frame jumps, zone impulses and the run animation; fixed_update()
 * picks the level's rules and turns that stored input into rotation and velocity. The `velocity`
 * field links the two: the ground and air steps store the body's velocity there, and the jumps
 * reuse its horizontal part. Flags set by hits decide whether a step steers, forces a push or
 * leaves the body to tumble, and levelint must be set before start() for the level's setup to
 * apply.
 */
#include "game/player/CharacterControls.hpp"

#include <cmath>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/targets.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/core/tags.hpp"
#include "game/flow/mainmanager.hpp"
#include "game/player/pointerfollow.hpp"

namespace game {

namespace {
const engine::Name horizontal_axis("Horizontal"), vertical_axis("Vertical"), jump_button("Jump");
const engine::Name run_param("run");

// Scale and speeds each level gives the character once at start.
struct LevelSetup {
    int level;
    float scale;
    float speed;      // 0: keep the template's
    float resetspeed; // 0: keep the template's
    float slowspeed;  // 0: keep the template's
};
constexpr LevelSetup level_setups[] = {
    {1, 1.8f, 0, 0, 0},       {2, 1.8f, 0, 0, 0},   {3, 1.8f, 7.5f, 7.5f, 6.5f}, {4, 1.8f, 7, 7, 6.5f},
    {5, 2.1f, 7, 7, 0},       {6, 2.0f, 0, 0, 0},   {7, 2.0f, 0, 0, 0},          {8, 1.9f, 0, 0, 0},
    {9, 1.9f, 8, 0, 0},       {10, 1.8f, 0, 0, 0},
};

bool is_menu_or_result_scene(const std::string& name) {
    return name == scenes::menu_name || name == scenes::results_name || name == scenes::cup_name;
}
}  // namespace

// The values stand for the turn-rate switch, camera turning from the stick, jumping in the physics
// step and debug lines, in that order. The rules are static, so the returned pointer stays valid.
// Null makes fixed_update() leave the body alone entirely, extra gravity included.
const CharacterControls::StepRules* CharacterControls::rules_for(int level) {
    static constexpr StepRules shared{true, true, false, false};
    static constexpr StepRules hex{false, true, false, false};
    static constexpr StepRules slippery{false, true, true, true};
    static constexpr StepRules slide_level{false, false, true, true};
    switch (level) {
        case 1: case 2: case 3: case 4: case 5: case 7: case 8: return &shared;
        case 9: return &hex;
        case 6: return &slippery;
        case 10: return &slide_level;
        default: return nullptr;  // the finish-count scene and other scenes: no movement
    }
}

// --- creation and start ---

void CharacterControls::awake() {
    rb = get_component<engine::Rigidbody>();
    if (rb) {
        // Keeps collisions from toppling the character; turn() rotates it through the transform
        // instead.
        rb->set_constraints(engine::FreezeRotation);
        rb->set_use_gravity(true);
        rb->set_kinematic(false);
    }
    // Until a checkpoint replaces it, a fall returns the character to where it was created.
    checkPoint = transform().position();
}

void CharacterControls::start() {
    newrot = engine::Quat::euler(-50, 0, skyz);
    // Multiplying by the mass makes the added acceleration equal to `gravity` for any mass: 10
    // with a mass of 2 gives a force of -20. It is computed once, so later changes to mass or
    // gravity have no effect on it.
    if (rb) gravityforce = -(gravity * rb->mass());
    targetscript = world().find_object_of_type<targets>();
    sceneName = world().active_scene_name();
    if (!is_menu_or_result_scene(sceneName)) {
        if (auto* pointer = world().find_object_of_type<pointerfollow>()) pointer->target = &game_object();
        cam = world().find("Camera Holder");
        if (cam) cammanager = cam->get_component<CameraManager>();
    }
    if (sceneName == scenes::results_name && rb) {
        rb->set_interpolate(false);
        rb->set_collision_detection(engine::CollisionDetectionMode::Continuous);
        // Undoes the rotation freeze from awake(), so the body can tumble in the results scene.
        rb->set_constraints(engine::ConstraintsNone);
    }
    // Read before apply_level_setup() changes the scale; swapping the two could change the ray
    // length used by IsGrounded().
    if (auto* capsule = get_component<engine::CapsuleCollider>()) distToGround = capsule->bounds_half_height();
    apply_level_setup();
}

void CharacterControls::apply_level_setup() {
    for (const LevelSetup& s : level_setups) {
        if (s.level != levelint) continue;
        transform().set_local_scale(engine::Vec3::one() * s.scale);
        // Zero entries leave the field untouched: level 9 sets speed to 8 but keeps its resetspeed
        // and slowspeed.
        if (s.speed > 0) speed = s.speed;
        if (s.resetspeed > 0) resetspeed = s.resetspeed;
        if (s.slowspeed > 0) slowspeed = s.slowspeed;
    }
    if (levelint == 8) mainmanagerscript = world().find_object_of_type<mainmanager>();
    // Turns off the engine's gravity only; add_extra_gravity() still pulls the body down.
    if (levelint == 10 && rb) rb->set_use_gravity(false);
}

void CharacterControls::startmove() { isstart = true; }

// --- every frame ---

void CharacterControls::update() {
    if (test10bool) {
        start_routine("bekleskyjump", bekleskyjump());
        if (rb) rb->set_use_gravity(false);
        // Cleared in the same frame, so one request starts one launch routine.
        test10bool = false;
    }
    // The slide has to be steerable even when isstart is false, so the stick is read ahead of that
    // check.
    if (skyrot) read_stick();
    if (!isstart) return;
    frame_jump();
    zone_impulses();
    animate_run();
    read_stick();
}

void CharacterControls::frame_jump() {
    // The jump does not read the body's current velocity: `velocity` holds what the last ground or
    // air step stored, and its horizontal part carries the run into the jump.
    if (!rb || !IsGrounded() || !engine::input::button(world(), jump_button)) return;
    jump_dust();
    if (levelint == 1) {
        // The first course's jump carries a fixed push forward instead of the run speed.
        rb->set_velocity({velocity.x, jumpfloat * 1.25f, jumpfloat * 0.25f});
    } else if (levelint >= 2 && levelint <= 8) {
        // The factor depends on the level: a jumpfloat of 8 gives 8.8 here, 10 on level 1 and 12
        // on level 9. Level 10 gets no velocity here and relies on step_jump().
        rb->set_velocity({velocity.x, jumpfloat * 1.1f, velocity.z});
    } else if (levelint == 9) {
        rb->set_velocity({velocity.x, jumpfloat * 1.5f, velocity.z});
    }
    set_run(true);
    world().log("ziplaaa");
    jumpsoundplay();
}

// Each active flag adds its impulse once per frame, along the world's axes rather than the
// character's. With forceSpeed 10, inspeedleft gives 1 forward and inspeed 10 back, while
// inspeedters gives 3 forward on level 6 and 10 on level 1.
void CharacterControls::zone_impulses() {
    if (!rb) return;
    using engine::ForceMode;
    const engine::Vec3 forward = engine::Vec3::forward(), back = engine::Vec3::back();
    if (slowdown && inbounce) rb->add_force(forward * (slowdownforce * 0.01f), ForceMode::Impulse);
    if (inspeedleft) {
        world().log("solakuvvet");
        rb->add_force(forward * (forceSpeed * 0.1f), ForceMode::Impulse);
    }
    if (inspeed) rb->add_force(back * forceSpeed, ForceMode::Impulse);
    if (inspeedters) {
        if (levelint == 6) rb->add_force(forward * (forceSpeed * 0.3f), ForceMode::Impulse);
        else if (levelint == 1) rb->add_force(forward * forceSpeed, ForceMode::Impulse);
    }
}

void CharacterControls::animate_run() {
    if (!rb) return;
    float s = rb->velocity().length();
    // Speeds between 0.005 and 0.01 keep the current state, which stops the animation from
    // flickering near rest. The length includes vertical speed, so falling also counts as running.
    if (s > 0.01f) set_run(true);
    if (s <= 0.005f) set_run(false);
}

void CharacterControls::read_stick() {
    h = engine::input::axis(world(), horizontal_axis);
    v = engine::input::axis(world(), vertical_axis);
    // Without a camera pivot the stick maps to the world's axes, so movement still works.
    engine::GameObject* pivot = cammanager ? cammanager->camdragtransform.get() : nullptr;
    engine::Vec3 forward = pivot ? pivot->transform().forward() : engine::Vec3::forward();
    engine::Vec3 right = pivot ? pivot->transform().right() : engine::Vec3::right();
    v2 = forward * v;
    h2 = right * h;
    // A direction only: any deflection runs at full speed.
    moveDir = (v2 + h2).normalized();
}

// --- every physics step ---

void CharacterControls::fixed_update() {
    // Rules are looked up on each step, so a change of levelint takes effect at once.
    const StepRules* rules = rules_for(levelint);
    if (!rules || !rb) return;
    if (isstart) movement_step(*rules);
    if (levelint == 10) {
        // Runs whether or not isstart is set, because the slide is driven by skyrot and
        // skyrotgrounded.
        slide_steps();
        if (!skyrotgrounded) add_extra_gravity();
    }
}

void CharacterControls::movement_step(const StepRules& rules) {
    // While knocked down the body gets no steering and no forced velocity, only the extra gravity
    // below.
    if (!inbounce) {
        if (!canMove) {
            // A running push overwrites the velocity on every step, so neither the stick nor
            // friction can alter it until canMove returns.
            rb->set_velocity(pushDir * pushForce);
        } else {
            if (levelint == 10) world().log("999999değiiilll");
            turn(rules);
            if (IsGrounded()) {
                if (levelint == 10) world().log("isgrounded");
                grounded_step();
                if (rules.jump_in_step) step_jump();
            } else {
                airborne_step(rules);
            }
        }
    }
    add_extra_gravity();
}

void CharacterControls::turn(const StepRules& rules) {
    // Without input the heading stays as it is.
    if (moveDir.x == 0 && moveDir.z == 0) return;
    targetDir = engine::Vec3(moveDir.x, 0, moveDir.z);
    // If moveDir is almost vertical its flattened form has no usable direction, so the current
    // forward stands in for look_rotation().
    if (targetDir.sqr_length() < 1e-10f) targetDir = transform().forward();
    if (rules.inrot_from_stick && cammanager) {
        bool forward_or_idle = engine::input::axis(world(), vertical_axis) >= 0;
        if (cammanager->inrot != forward_or_idle) cammanager->inrot = forward_or_idle;
    }
    if (rules.turn_rate_switch) {
        // Reached only with some stick input, so v == 0 means a purely sideways deflection, which
        // turns at the slower rate.
        if (v == 0) {
            rotateSpeed = rotateSpeedmin;
            world().log("rotatemin");
        } else {
            rotateSpeed = rotateSpeedmax;
            world().log("rotatemax");
        }
    }
    tr = engine::Quat::look_rotation(targetDir, engine::Vec3::up());
    // Covers a share of the remaining angle, so the turn slows as it nears the heading: in a 0.02
    // s step, a rate of 40 covers 0.8 of it and 25 covers 0.5.
    targetRotation = engine::slerp(transform().rotation(), tr, world().time().delta_time() * rotateSpeed);
    transform().set_rotation(targetRotation);
}

void CharacterControls::grounded_step() {
    targetVelocity = moveDir * speed;
    velocity = rb->velocity();
    if (targetVelocity.length() < velocity.length()) {
        // No input, or faster than the run speed: brake about 9 % per step, no steering.
        targetVelocity = velocity;
        rb->set_velocity(velocity / 1.1f);
    }
    velocityChange = targetVelocity - velocity;
    velocityChange.x = std::clamp(velocityChange.x, -maxVelocityChange, maxVelocityChange);
    velocityChange.z = std::clamp(velocityChange.z, -maxVelocityChange, maxVelocityChange);
    // Vertical speed is left to gravity and jumps.
    velocityChange.y = 0;
    // Reads the body again, since the brake may have changed it. Normal ground applies the whole
    // correction at once, so going from 6 to 9 in the same direction takes one step; slide mode
    // adds just 0.15 per step.
    if (rb->velocity().length() < speed) {
        if (!slide) rb->add_force(velocityChange, engine::ForceMode::VelocityChange);
        else rb->add_force(moveDir * 0.15f, engine::ForceMode::VelocityChange);
    }
}

void CharacterControls::airborne_step(const StepRules& rules) {
    if (rules.chatty) world().log("isgroundeddeğiiiiil");
    if (!slide) {
        if (rules.chatty) world().log("11111111111");
        engine::Vec3 body = rb->velocity();
        // Taking the body's own y makes the vertical change zero. With no stick input the
        // horizontal target is zero, so the character stops drifting in the air.
        targetVelocity = engine::Vec3(moveDir.x * airVelocity, body.y, moveDir.z * airVelocity);
        velocity = body;
        velocityChange = targetVelocity - velocity;
        velocityChange.x = std::clamp(velocityChange.x, -maxVelocityChange, maxVelocityChange);
        velocityChange.z = std::clamp(velocityChange.z, -maxVelocityChange, maxVelocityChange);
        rb->add_force(velocityChange, engine::ForceMode::VelocityChange);
        // Limits falling only: at -25 with maxFallSpeed 20 the body is set to -20, while upward
        // speed is not limited.
        if (velocity.y < -maxFallSpeed) rb->set_velocity({velocity.x, -maxFallSpeed, velocity.z});
    } else if (rb->velocity().length() < speed) {
        if (rules.chatty) world().log("222222222222");
        rb->add_force(moveDir * 0.15f, engine::ForceMode::VelocityChange);
    }
}

void CharacterControls::step_jump() {
    if (!IsGrounded() || !engine::input::button(world(), jump_button)) return;
    jump_dust();
    // Runs right after grounded_step(), so `velocity` is fresh from this step. It uses plain
    // jumpfloat, without the level factors of frame_jump().
    rb->set_velocity({velocity.x, jumpfloat, velocity.z});
    set_run(true);
    jumpsoundplay();
}

void CharacterControls::slide_steps() {
    float dt = world().time().delta_time();
    if (skyrot) {
        newrot = engine::Quat::euler(-50, 0, skyz);
        // Eases towards the slide pose, and since the target is rebuilt from skyz each step, the
        // roll follows the steering.
        transform().set_rotation(engine::lerp(transform().rotation(), newrot, skyrotlerp * dt));
    }
    if (skyrotgrounded) {
        // The tilted body's own up axis is the direction of travel, so the pose steers the slide.
        // gravityforce is negative for a positive gravity, so the next line pushes against the
        // body's forward axis.
        rb->set_velocity(transform().up() * skyvelocity);
        rb->add_force(transform().forward() * gravityforce);
        // Full sideways input rolls the pose by 40 degrees, and a released stick brings the target
        // roll back to 0.
        skyz = (h == 0 && v == 0) ? 0 : moveDir.x * 40;
        h = engine::input::axis(world(), horizontal_axis);
        v = engine::input::axis(world(), vertical_axis);
    }
}

void CharacterControls::add_extra_gravity() { rb->add_force({0, gravityforce, 0}); }

engine::Routine CharacterControls::bekleskyjump() {
    set_run(true);
    // With jumpfloat 8 this is 28000 along the body's up axis and 12000 along its forward axis.
    // The short wait lets the launch begin before skyrot starts turning the body.
    if (rb) rb->add_relative_force({0, jumpfloat * 3500, jumpfloat * 1500});
    co_await engine::wait(0.1f);
    skyrot = true;
}

// --- helpers ---

bool CharacterControls::IsGrounded() const {
    // The ray starts at the transform's position and is 0.5 shorter than the half height: a half
    // height of 1.5 gives a ray of 1. Bodies outside the floor layer do not count as ground.
    return engine::physics::raycast(world(), transform().position(), engine::Vec3::down(), distToGround - 0.5f,
                                    layers::mask(layers::floor));
}

float CharacterControls::CalculateJumpVerticalSpeed() const { return std::sqrt(3 * jumpHeight * gravity); }

void CharacterControls::jump_dust() {
    // Without a dust point the effect appears at the character's own position.
    engine::Vec3 at = dusttransform ? dusttransform->transform().position() : transform().position();
    dustparticle = engine::pool::spawn(world(), "jumppart", at);
}

void CharacterControls::set_run(bool on) {
    // Only changes reach the animator, so the trace shows when the run starts and stops.
    if (melloanimator && melloanimator->get_bool(run_param) != on) melloanimator->set_bool(run_param, on);
}

void CharacterControls::play_random(engine::AudioSource* source, const std::vector<std::string>& clips) {
    // A missing source or an empty clip list means silence, and it keeps the draw below from
    // indexing an empty list.
    if (!source || clips.empty()) return;
    source->set_clip(clips[size_t(world().random().range(0, int(clips.size())))]);
    source->play();
}

void CharacterControls::jumpsoundplay() { play_random(jumpsound.get(), jumpclips); }
void CharacterControls::kicksoundplay() { play_random(kicksound.get(), kickclips); }
void CharacterControls::painsoundplay() { play_random(painsound.get(), painclips); }
void CharacterControls::collisionsoundplay() { play_random(collisionsound.get(), collisionclips); }

ENGINE_COMPONENT(CharacterControls)

}  // namespace game
