/*
 * Answers the game's input queries from the state of the world's InputService, looked up again on
 * each call. Without a service the queries fall back to neutral values, so game code needs no
 * check of its own.
 */
#include "engine/input/input.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input_service.hpp"

namespace engine::input {
namespace {

// Null when the world has no InputService; each caller tests for it.
const InputState* state_of(World& w) {
    auto* s = w.service<InputService>();
    return s ? &s->state() : nullptr;
}

engine::Touch::Phase phase_of(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return engine::Touch::Began;
    case TouchPhase::Moved: return engine::Touch::Moved;
    case TouchPhase::Stationary: return engine::Touch::Stationary;
    case TouchPhase::Ended: return engine::Touch::Ended;
    case TouchPhase::Canceled: return engine::Touch::Canceled;
    }
    // A value that matches no case ends the touch for the game.
    return engine::Touch::Canceled;
}

// Interned on first use (not at static initialisation, before the name table exists).
Name horizontal() { static const Name n("Horizontal"); return n; }
Name vertical() { static const Name n("Vertical"); return n; }
Name jump() { static const Name n("Jump"); return n; }

}  // namespace

float axis(World& w, Name name) {
    const InputState* s = state_of(w);
    if (!s) return 0;
    if (name == horizontal()) return s->horizontal;
    if (name == vertical()) return s->vertical;
    return 0;
}

bool button(World& w, Name name) {
    const InputState* s = state_of(w);
    return s && name == jump() && s->jump_held;
}

bool button_down(World& w, Name name) {
    const InputState* s = state_of(w);
    return s && name == jump() && s->jump_pressed;
}

bool button_up(World& w, Name name) {
    const InputState* s = state_of(w);
    return s && name == jump() && s->jump_released;
}

int touch_count(World& w) {
    const InputState* s = state_of(w);
    return s ? s->touch_count() : 0;
}

engine::Touch touch(World& w, int index) {
    const InputState* s = state_of(w);
    const input::Touch* t = s ? s->touch(index) : nullptr;
    // The default has finger 0 and phase Began, just like a real new touch, so callers should keep
    // index below touch_count().
    if (!t) return {};
    return engine::Touch{t->id, t->position, t->delta, phase_of(t->phase)};
}

Vec2 screen_size(World& w) {
    auto* s = w.service<InputService>();
    // A non-zero fallback keeps divisions by the screen size finite.
    return s ? s->screen_size() : Vec2{1280, 720};
}

}  // namespace engine::input
