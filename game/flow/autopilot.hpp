#pragma once
// Plays the game the way a player would, for whole tournaments headless: on
// the menu it presses Play, in a race it steers the character along a path on
// the level's navigation mesh through the on-screen stick (a finger held in the
// stick zone) and taps the jump button when the course needs it, and on the
// results and cup screens it presses the collect buttons. It only ever feeds
// input and presses buttons: the character's body is moved by the game.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/flow/autopilot_doors.hpp"

namespace engine {
class World;
class InputService;
}  // namespace engine

namespace game {

class AutoPilot {
public:
    explicit AutoPilot(engine::World& world) : world_(world) {}
    // Looks at the world and feeds this frame's input; call once before each frame.
    void tick();

private:
    void on_scene_change(int index);
    void menu();
    void race(engine::InputService& input);
    void screens();
    bool press_when_ready(const std::string& name);
    void release_stick(engine::InputService& input);
    void steer(engine::InputService& input, engine::Vec2 stick);
    void tap_jump(engine::InputService& input);
    // No walkable floor just ahead along `heading` (flat, unit length).
    bool gap_in_front(engine::Vec3 at, engine::Vec3 heading) const;

    engine::World& world_;
    int scene_serial_ = -1;
    int scene_index_ = -1;
    double scene_started_ = 0;     // real time of the scene's first tick
    bool play_pressed_ = false;
    // Buttons pressed on this screen: the press goes through the input layer and lands in
    // the next frame, so a press that did nothing (a panel still fading in) is tried again.
    struct Press {
        std::string name;
        int clicks_before = 0;
        double at = 0;
    };
    std::vector<Press> pressed_;
    double first_seen_ = -1;            // when the button waited for appeared (real time)
    // Steering state.
    bool stick_down_ = false;
    engine::Vec2 last_stick_;  // where the stick finger is
    bool jump_down_ = false;
    std::vector<engine::Vec3> path_;
    double next_plan_ = 0;
    engine::Vec3 last_pos_;
    double slow_since_ = -1;
    double last_jump_ = -10;
    DoorTrials doors_;  // the door walls of the lucky-door level
};

}  // namespace game
