/*
 * Turns the state of the world into pointer events and button clicks, one tick per frame. A tick
 * first resets its per-scene state if the scene changed, then presses Play, steers a race or
 * presses a collect button, depending on the scene index. In a race the goal passes through the
 * door logic, becomes a path, then a heading, and finally a stick position relative to the camera.
 * The flags for the two fingers outlive a tick, so that every finger put down is lifted later.
 */
#include "game/flow/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/core/tags.hpp"
#include "game/flow/finishcontrol.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

namespace {
// Two separate ids, so a jump can be tapped while the stick finger stays down.
constexpr int stick_finger = 11, jump_finger = 12;
constexpr double press_delay = 0.6;  // a player reads the screen before pressing (real seconds)
constexpr double retry_after = 1.0;  // a press that changed nothing is tried again (real seconds)
constexpr double plan_every = 0.5;   // game seconds between path plans
constexpr float corner_reached = 2.0f;

engine::Vec2 centre_of(const engine::input::ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
// Drops the height, so that distances and headings are measured along the ground only.
engine::Vec3 flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// The hex floor has no way to the line: a player looks for the direction with the most
// floor and no hole ahead, and keeps running the way he faces while it is as good.
engine::Vec3 survival_heading(engine::World& w, engine::Vec3 at, engine::Vec3 facing) {
    const unsigned floor_mask = layers::mask(layers::floor);
    const unsigned hole_mask = layers::mask(layers::hole_a) | layers::mask(layers::hole_b);
    engine::Vec3 best = facing;
    // No score falls below -0.5, so the first direction tried already replaces this.
    float best_score = -1;
    // Sixteen directions in steps of 22.5 degrees: i = 0 is +z, i = 4 is +x.
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * engine::kPi / 8;
        engine::Vec3 d(std::sin(a), 0, std::cos(a));
        // Facing adds at most half a point either way, while each clear probe adds a whole one.
        // Dead ahead with three clear probes scores 3.5 and beats a side direction with three, but
        // loses to a side direction with four.
        float score = 0.5f * engine::dot(d, facing);
        for (float reach : {2.5f, 5.0f, 7.5f, 10.0f}) {
            // The ray starts 2 above the runner's height and is 3 long, so it reaches 1 below it.
            // The first probe that meets a hole or no floor ends the direction, and floor beyond a
            // hole counts for nothing.
            engine::Vec3 above = at + d * reach + engine::Vec3(0, 2, 0);
            if (engine::physics::raycast(w, above, engine::Vec3::down(), 3, hole_mask) ||
                !engine::physics::raycast(w, above, engine::Vec3::down(), 3, floor_mask))
                break;
            score += 1;
        }
        if (score > best_score) best_score = score, best = d;
    }
    return best;
}
}  // namespace

void AutoPilot::tick() {
    engine::InputService* input = world_.service<engine::InputService>();
    if (world_.current_scene_serial() != scene_serial_) {
        scene_serial_ = world_.current_scene_serial();
        on_scene_change(world_.active_scene_index());
        // A finger still held from the last scene is lifted here, so the next steer() starts with
        // a fresh Down.
        if (input) release_stick(*input);
    }
    // Index 0 is the menu and 1 to 9 are races; anything else is handled as a screen with collect
    // buttons.
    if (scene_index_ == scenes::menu) menu();
    else if (scene_index_ >= 1 && scene_index_ <= 9) {
        if (input) race(*input);
    } else screens();
}

void AutoPilot::on_scene_change(int index) {
    scene_index_ = index;
    scene_started_ = world_.time().real_time;
    play_pressed_ = false;
    pressed_.clear();
    first_seen_ = -1;
    path_.clear();
    // With the path empty and the plan time at zero, the first race tick plans at once.
    next_plan_ = 0;
    slow_since_ = -1;
    // A fresh object has not scanned yet, so the doors are looked up again in the new scene.
    doors_ = DoorTrials();
}

// Returns true only in the tick that feeds the click. A button first usable at 10.0 s is clicked
// at about 10.6; if its click count has not risen by 11.6 the record is dropped, the reading delay
// starts over, and a caller still asking clicks again at about 12.2. Once the count has risen, the
// record blocks further clicks until the scene changes.
bool AutoPilot::press_when_ready(const std::string& name) {
    engine::GameObject* o = world_.find(name);
    engine::Button* button = o ? o->get_component<engine::Button>() : nullptr;
    double now = world_.time().real_time;
    auto done = std::find_if(pressed_.begin(), pressed_.end(), [&](const Press& p) { return p.name == name; });
    if (done != pressed_.end()) {
        if (!button || button->click_count() > done->clicks_before || now - done->at < retry_after) return false;
        pressed_.erase(done);
    }
    if (!button || !button->interactable()) return false;
    if (first_seen_ < 0) first_seen_ = now;
    if (now - first_seen_ < press_delay) return false;
    first_seen_ = -1;
    pressed_.push_back({name, button->click_count(), now});
    // Through the input layer, as a player's tap would come (and a replay records it).
    if (auto* input = world_.service<engine::InputService>()) input->feed_click(name);
    return true;
}

void AutoPilot::menu() {
    if (play_pressed_) return;
    if (press_when_ready("Play")) play_pressed_ = true;
}

// Stops at the first button clicked, so one tick feeds at most one click.
void AutoPilot::screens() {
    for (const char* name : {"WinCollect", "LoseCollect", "CollectButton"})
        if (press_when_ready(name)) return;
}

// Sends Up only for fingers that are down, so race() can call it on every tick spent waiting for
// the start.
void AutoPilot::release_stick(engine::InputService& input) {
    if (stick_down_) input.feed_pointer(stick_finger, last_stick_, engine::PointerPhase::Up);
    if (jump_down_) input.feed_pointer(jump_finger, {0, 0}, engine::PointerPhase::Up);
    stick_down_ = jump_down_ = false;
}

// Takes a unit direction. The first call only puts the finger down at the centre of the zone; the
// deflection begins with the next call.
void AutoPilot::steer(engine::InputService& input, engine::Vec2 stick) {
    engine::StickVisual sv = input.stick_visual();
    engine::Vec2 centre = centre_of(sv.stick_zone);
    if (!stick_down_) {
        centre = {std::round(centre.x), std::round(centre.y)};
        input.feed_pointer(stick_finger, centre, engine::PointerPhase::Down);
        stick_down_ = true;
        last_stick_ = centre;
        return;
    }
    // Stays just inside the rim, and the lower bound keeps the reach above zero. With centre (100,
    // 500) and radius 100 the reach is 95, so stick (0.6, 0.8) puts the finger at (157, 424).
    float r = std::max(sv.radius, 1.0f) * 0.95f;
    // Screen y grows downwards; the stick's up reads +1. Whole pixels, as a screen reports them.
    engine::Vec2 at{std::round(centre.x + stick.x * r), std::round(centre.y - stick.y * r)};
    if (at.x == last_stick_.x && at.y == last_stick_.y) return;
    last_stick_ = at;
    input.feed_pointer(stick_finger, at, engine::PointerPhase::Move);
}

// Only presses; the next race() or release_stick() lifts the finger.
void AutoPilot::tap_jump(engine::InputService& input) {
    engine::StickVisual sv = input.stick_visual();
    engine::Vec2 at = centre_of(sv.jump_button);
    input.feed_pointer(jump_finger, {std::round(at.x), std::round(at.y)}, engine::PointerPhase::Down);
    jump_down_ = true;
}

// The ray starts 1 above the runner and is 4 long, so floor up to 3 below his height still counts
// as ground, not as a gap.
bool AutoPilot::gap_in_front(engine::Vec3 at, engine::Vec3 heading) const {
    constexpr float ahead = 2.5f, probe_depth = 4.0f;
    const engine::Vec3 from = at + heading * ahead + engine::Vec3(0, 1, 0);
    return !engine::physics::raycast(world_, from, engine::Vec3(0, -1, 0), probe_depth,
                                     layers::mask(layers::floor));
}

void AutoPilot::race(engine::InputService& input) {
    if (jump_down_) {
        input.feed_pointer(jump_finger, {0, 0}, engine::PointerPhase::Up);
        jump_down_ = false;
    }
    engine::GameObject* player = world_.find_with_tag(tags::Player);
    CharacterControls* controls = player ? player->get_component<CharacterControls>() : nullptr;
    finishcontrol* line = world_.find_object_of_type<finishcontrol>();
    // Until the character may run, no finger is left on the screen.
    if (!controls || !controls->isstart || !line) {
        release_stick(input);
        return;
    }
    engine::Vec3 at = player->transform().position();
    engine::Vec3 goal = line->transform().position();
    if (line->levelint != scenes::survival_level) goal.z += 3;  // run through the line, not up to it
    // While a door wall lies ahead, this swaps the finish for a point behind a door or a waiting
    // place before the wall.
    goal = doors_.goal(world_, at, controls->inbounce, goal);
    double now = world_.time().time;
    if (now >= next_plan_ || path_.empty()) {
        next_plan_ = now + plan_every;
        path_.clear();
        engine::navigation::calculate_path(world_, at, goal, &path_);
        // Without a route, run straight at the goal. The path is therefore never empty below, and
        // the corner loop keeps its last point.
        if (path_.empty()) path_.push_back(goal);
    }
    while (path_.size() > 1 && flat(path_.front() - at).length() < corner_reached) path_.erase(path_.begin());
    engine::Vec3 want = flat(path_.front() - at);
    if (want.sqr_length() < 1e-6f) want = engine::Vec3::forward();
    want = want.normalized();
    // On the survival level the path's heading is replaced, though its first corner still counts
    // for the jump test below.
    if (line->levelint == scenes::survival_level) want = survival_heading(world_, at, flat(player->transform().forward()));
    // No floor a little way ahead: a gap to jump, running straight on for the goal.
    const bool gap_ahead = line->levelint != scenes::survival_level && gap_in_front(at, want);
    if (gap_ahead && flat(goal - at).sqr_length() > 1e-6f) want = flat(goal - at).normalized();

    // The stick is read relative to the race camera's pivot.
    engine::Vec3 fwd = engine::Vec3::forward(), right = engine::Vec3::right();
    if (controls->cammanager && controls->cammanager->camdragtransform) {
        fwd = flat(controls->cammanager->camdragtransform->transform().forward());
        right = flat(controls->cammanager->camdragtransform->transform().right());
        // A pivot looking almost straight up or down has no usable flat direction, so the world
        // axis stands in for it.
        fwd = fwd.sqr_length() > 1e-6f ? fwd.normalized() : engine::Vec3::forward();
        right = right.sqr_length() > 1e-6f ? right.normalized() : engine::Vec3::right();
    }
    // A heading along the camera's forward gives (0, 1), one along its right gives (1, 0).
    engine::Vec2 stick(engine::dot(want, right), engine::dot(want, fwd));
    float len = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (len > 1e-4f) stick = engine::Vec2(stick.x / len, stick.y / len);
    steer(input, stick);

    // Jump where the course climbs ahead or when the runner is held up.
    float speed = 0;
    if (auto* rb = player->get_component<engine::Rigidbody>()) speed = flat(rb->velocity()).length();
    bool rising = path_.front().y > at.y + 0.8f && flat(path_.front() - at).length() < 4;
    if (speed < 1.5f) {
        if (slow_since_ < 0) slow_since_ = now;
    } else {
        slow_since_ = -1;
    }
    // Held up means slower than 1.5 for more than 0.6 game seconds without a break.
    bool stuck = slow_since_ >= 0 && now - slow_since_ > 0.6 && !doors_.at_wall();
    if ((rising || stuck || gap_ahead) && now - last_jump_ > 1.0 && controls->IsGrounded()) {
        tap_jump(input);
        last_jump_ = now;
        // Restarts the count, so another jump for being stuck needs a new slow spell.
        slow_since_ = -1;
    }
    last_pos_ = at;
}

}  // namespace game
