#pragma once
// What the platform layer feeds the stick layer between two frames, as plain
// values: keys, pointers, focus loss, the screen size and UI clicks by name.
// Recording these per frame and feeding them again replays a run exactly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/virtual_stick.hpp"

namespace engine {

// What a pointer did (mouse button or finger).
enum class PointerPhase : unsigned char { Down, Move, Up, Cancel };

namespace input {

struct FedEvent {
    enum class Kind : uint8_t { Key, Pointer, FocusLost, Screen, Click };
    Kind kind = Kind::Key;
    Key key = Key::Left;                    // Key
    bool down = false;                      // Key
    PointerPhase phase = PointerPhase::Down;  // Pointer
    int id = 0;                             // Pointer: finger (the mouse is kMouseFinger)
    Vec2 pos;                               // Pointer: pixels; Screen: width and height
    std::string name;                       // Click: the UI element pressed

    static FedEvent key_event(Key k, bool is_down) { FedEvent e; e.kind = Kind::Key; e.key = k; e.down = is_down; return e; }
    static FedEvent pointer(int finger, Vec2 at, PointerPhase p) {
        FedEvent e; e.kind = Kind::Pointer; e.id = finger; e.pos = at; e.phase = p; return e;
    }
    static FedEvent focus_lost() { FedEvent e; e.kind = Kind::FocusLost; return e; }
    static FedEvent screen(float w, float h) { FedEvent e; e.kind = Kind::Screen; e.pos = {w, h}; return e; }
    static FedEvent click(std::string element) { FedEvent e; e.kind = Kind::Click; e.name = std::move(element); return e; }
    bool operator==(const FedEvent&) const = default;
};

// The input fed before one frame and that frame's unscaled delta.
struct FedFrame {
    uint64_t frame = 0;  // the world's frame number the events belong to (1 is the first)
    float delta = 0;     // unscaled frame delta the loop passed
    std::vector<FedEvent> events;
    bool operator==(const FedFrame&) const = default;
};

// A compact byte form of a run of frames: only frames with events or a new delta
// are written, positions in whole pixels take two or three bytes.
class FrameWriter {
public:
    void add(const FedFrame& f);
    const std::string& bytes() const { return out_; }
    // Hands over the bytes written so far and goes on where they end: what later calls write
    // follows them, so the pieces taken, joined, are one run.
    std::string take() { return std::exchange(out_, {}); }
    uint64_t last_frame() const { return last_frame_; }

private:
    std::string out_;
    uint64_t last_frame_ = 0;
    float last_delta_ = -1;
};

// Reads back what FrameWriter wrote: the frames it was given that had events or a new
// delta; every frame not listed had no events and the delta of the frame before.
// False with a reason on damaged bytes.
bool read_frames(const std::string& bytes, std::vector<FedFrame>& frames, std::string& error);

}  // namespace input
}  // namespace engine
