/*
 * Offers tweens as free functions that find the right TweenSystem and forward to it. Functions
 * that take an object or a world go through that world's TweenHost service, while those that take
 * an id search the living systems for its owner. A tween that cannot be made yields kNone, which
 * has no owner, so later calls with that id do nothing.
 */
#include "engine/tween/tweens.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine::tween {
namespace {

TweenSystem* system_of(World& w) {
    if (auto* host = w.service<TweenHost>()) return &host->tweens();
    w.log("tween: the world has no animation service; the tween is ignored");
    return nullptr;
}

// A misspelt ease is logged and replaced, so the tween still runs and still completes.
Ease ease_of(World& w, const std::string& name) {
    if (auto e = parse_ease(name)) return *e;
    w.log("tween: unknown ease '" + name + "', using Linear");
    return Ease::Linear;
}

Id object_tween(GameObject& o, Channel channel, Vec3 to, float duration, const std::string& ease) {
    // A destroyed object gives kNone without a log line, before its world is asked for anything.
    if (!o.alive()) return kNone;
    TweenSystem* s = system_of(o.world());
    return s ? s->object_tween(o, channel, to, duration, ease_of(o.world(), ease)) : kNone;
}

}  // namespace

Id move(GameObject& o, Vec3 to, float duration, const std::string& ease) {
    return object_tween(o, Channel::Position, to, duration, ease);
}
Id move_local(GameObject& o, Vec3 to, float duration, const std::string& ease) {
    return object_tween(o, Channel::LocalPosition, to, duration, ease);
}
Id scale(GameObject& o, Vec3 to, float duration, const std::string& ease) {
    return object_tween(o, Channel::Scale, to, duration, ease);
}
Id rotate(GameObject& o, Vec3 euler_to, float duration, const std::string& ease) {
    return object_tween(o, Channel::Rotation, euler_to, duration, ease);
}
Id rotate_by(GameObject& o, Vec3 euler_delta, float duration, const std::string& ease) {
    return object_tween(o, Channel::RotationBy, euler_delta, duration, ease);
}

// With no world to log to, an unknown ease silently becomes Linear, and a null material or the
// lack of any system gives kNone.
Id color(MaterialRef m, Color to, float duration, const std::string& ease) {
    TweenSystem* s = TweenSystem::current();
    if (!s || !m) return kNone;
    return s->color_tween(std::move(m), to, duration, parse_ease(ease).value_or(Ease::Linear));
}

void set_loops(Id id, int loops, bool yoyo) {
    if (auto* s = TweenSystem::owner_of(id)) s->set_loops(id, loops, yoyo);
}
void set_delay(Id id, float delay) {
    if (auto* s = TweenSystem::owner_of(id)) s->set_delay(id, delay);
}
void on_complete(Id id, std::function<void()> fn) {
    if (auto* s = TweenSystem::owner_of(id)) s->on_complete(id, std::move(fn));
}
void kill(Id id) {
    if (auto* s = TweenSystem::owner_of(id)) s->kill(id);
}
void complete(Id id) {
    if (auto* s = TweenSystem::owner_of(id)) s->complete(id);
}
void kill_all(GameObject& o) {
    // Asks for the service directly instead of through system_of, so a world without one is not
    // logged: there is nothing to kill.
    if (auto* host = o.world().service<TweenHost>()) host->tweens().kill_all(o);
}
bool is_active(Id id) { return TweenSystem::owner_of(id) != nullptr; }

Id sequence(World& w) {
    TweenSystem* s = system_of(w);
    return s ? s->sequence() : kNone;
}
void append(Id seq, Id tween) {
    // Only the sequence's system is asked. A tween held by another system is not found there, so
    // it stays out of the sequence and plays by itself.
    if (auto* s = TweenSystem::owner_of(seq)) s->append(seq, tween);
}
void append_interval(Id seq, float seconds) {
    if (auto* s = TweenSystem::owner_of(seq)) s->append_interval(seq, seconds);
}

}  // namespace engine::tween
