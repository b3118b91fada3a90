/*
 * Keeps a description of each tween in an id-ordered map and hands it to a TweenRunner at the next
 * update, which leaves time to set loops, delay and callback. From then on the runner holds the
 * playing tween and the entry keeps only the link to it through runner_id. Each update starts new
 * entries, drops those whose objects are gone, advances the runner and erases what it has
 * finished. Ids come from one counter shared by all systems, and a list of living systems lets an
 * id alone lead to its owner.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/game_object.hpp"

namespace engine::tween {
namespace {

// Kept in construction order, which is what makes back() the newest living system.
std::vector<TweenSystem*>& systems() {
    static std::vector<TweenSystem*> s;
    return s;
}

// Incremented before use, so the first id is 1 and 0 stays free for kNone.
Id next_id() {
    static Id serial = 0;
    return ++serial;
}

// The angle equal to `from` (mod 360) nearest to `to`: rotations go the short way round.
float nearest_turn(float from, float to) {
    // fmod keeps the sign of from - to, so one correction brings d into -180..180. From 350 to 10:
    // d is 340, then -20, and the result -10 makes a 20 degree turn up to 10 instead of 340
    // degrees down.
    float d = std::fmod(from - to, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return to + d;
}

// Where a part starts, read when it first writes (so a part later in a sequence starts
// where the previous part left the object).
struct Span {
    // All passes of one tween share a Span, so a later pass reuses the first start instead of
    // reading the moved object again.
    bool ready = false;
    Vec3 from;
    Quat from_rotation;
    Color from_color;
};

}  // namespace

std::uint64_t object_tag(const GameObject& o) {
    auto id = o.handle_id();
    return (std::uint64_t(id.index) << 32) | id.generation;
}

TweenSystem::TweenSystem() { systems().push_back(this); }

TweenSystem::~TweenSystem() {
    auto& s = systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

// An appended part is still found through its sequence until that sequence starts; after that its
// id has no owner.
TweenSystem* TweenSystem::owner_of(Id id) {
    if (id == kNone) return nullptr;
    for (TweenSystem* s : systems())
        if (s->find(id)) return s;
    return nullptr;
}

TweenSystem* TweenSystem::current() { return systems().empty() ? nullptr : systems().back(); }

Id TweenSystem::object_tween(GameObject& o, Channel channel, Vec3 to, float duration, Ease ease) {
    Entry e;
    e.id = next_id();
    e.channel = channel;
    // The tag is stored beside the reference because update must tell a destroyed target (tag set,
    // reference empty) from an entry that never had one (tag 0).
    e.target = &o;
    e.target_tag = object_tag(o);
    e.to = to;
    e.duration = duration;
    e.ease = ease;
    Id id = e.id;
    entries_.emplace(id, std::move(e));
    return id;
}

// Leaves target_tag at 0, so the check for destroyed objects in update never ends a colour fade.
Id TweenSystem::color_tween(MaterialRef m, Color to, float duration, Ease ease) {
    if (!m) return kNone;
    Entry e;
    e.id = next_id();
    e.channel = Channel::MaterialColor;
    e.material = std::move(m);
    e.color_to = to;
    e.duration = duration;
    e.ease = ease;
    Id id = e.id;
    entries_.emplace(id, std::move(e));
    return id;
}

Id TweenSystem::sequence() {
    Entry e;
    e.id = next_id();
    e.is_sequence = true;
    Id id = e.id;
    entries_.emplace(id, std::move(e));
    return id;
}

bool TweenSystem::append(Id seq, Id tween) {
    auto s = entries_.find(seq);
    auto t = entries_.find(tween);
    if (s == entries_.end() || t == entries_.end() || seq == tween) return false;
    // Sequences cannot nest, so code that walks children needs to look only one level deep.
    if (!s->second.is_sequence || s->second.started || t->second.started || t->second.is_sequence) return false;
    // The part keeps its id inside the sequence, which is how find can still reach it once its map
    // entry is erased.
    s->second.children.push_back(std::move(t->second));
    entries_.erase(t);
    return true;
}

bool TweenSystem::append_interval(Id seq, float seconds) {
    auto s = entries_.find(seq);
    if (s == entries_.end() || !s->second.is_sequence || s->second.started) return false;
    Entry pause;
    // The clamp also protects the meaning of the field: a negative pause marks an ordinary tween,
    // and build would then add legs for it.
    pause.pause = std::max(seconds, 0.0f);
    s->second.children.push_back(std::move(pause));
    return true;
}

TweenSystem::Entry* TweenSystem::find(Id id) {
    return const_cast<Entry*>(static_cast<const TweenSystem*>(this)->find(id));
}

const TweenSystem::Entry* TweenSystem::find(Id id) const {
    // Pauses inside sequences keep the id kNone, so without this test a lookup of 0 could return
    // one of them.
    if (id == kNone) return nullptr;
    if (auto it = entries_.find(id); it != entries_.end()) return &it->second;
    // A part of a sequence that has not started yet can still be configured.
    for (auto& [sid, s] : entries_)
        if (s.is_sequence && !s.started)
            for (auto& c : s.children)
                if (c.id == id) return &c;
    return nullptr;
}

bool TweenSystem::set_loops(Id id, int loops, bool yoyo) {
    Entry* e = find(id);
    if (!e || e->started) return false;
    // Any negative count becomes -1 (endless) and 0 becomes 1, so the stored value is never 0.
    e->loops = loops < 0 ? -1 : std::max(loops, 1);
    e->yoyo = yoyo;
    return true;
}

bool TweenSystem::set_delay(Id id, float seconds) {
    Entry* e = find(id);
    if (!e || e->started) return false;
    e->delay = std::max(seconds, 0.0f);
    return true;
}

bool TweenSystem::on_complete(Id id, std::function<void()> fn) {
    Entry* e = find(id);
    if (!e) return false;
    e->done = std::move(fn);
    return true;
}

// Removes a top-level entry, or one part of a sequence that has not started; the parts behind it
// then play earlier. Once the sequence has started, a part's id returns false.
bool TweenSystem::kill(Id id) {
    if (auto it = entries_.find(id); it != entries_.end()) {
        if (it->second.started) runner_.kill(it->second.runner_id);
        entries_.erase(it);
        return true;
    }
    for (auto& [sid, s] : entries_)
        if (s.is_sequence && !s.started) {
            auto& c = s.children;
            auto hit = std::find_if(c.begin(), c.end(), [id](const Entry& x) { return x.id == id; });
            if (hit != c.end()) {
                c.erase(hit);
                return true;
            }
        }
    return false;
}

// Accepts only top-level ids. A tween that has not started is built and started here first, so
// that the runner has something to jump to its end.
bool TweenSystem::complete(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    Entry& e = it->second;
    if (!e.started) {
        e.runner_id = runner_.start(build(e));
        e.started = true;
    }
    // The runner calls the completion callback, which may touch entries_: look up again after.
    runner_.kill(e.runner_id, true);
    entries_.erase(id);
    return true;
}

bool TweenSystem::moves(const Entry& e, std::uint64_t tag) const {
    if (e.target_tag == tag) return true;
    for (auto& c : e.children)
        if (c.target_tag == tag) return true;
    return false;
}

int TweenSystem::kill_all(const GameObject& o) {
    const std::uint64_t tag = object_tag(o);
    // Ids are collected first because kill erases from entries_, which would invalidate the loop's
    // iterator. A sequence counts as one, however many of its parts move the object.
    std::vector<Id> doomed;
    for (auto& [id, e] : entries_)
        if (moves(e, tag)) doomed.push_back(id);
    for (Id id : doomed) kill(id);
    // Parts of sequences not yet started.
    for (auto& [sid, s] : entries_)
        if (s.is_sequence && !s.started)
            std::erase_if(s.children, [tag](const Entry& c) { return c.target_tag == tag; });
    return static_cast<int>(doomed.size());
}

bool TweenSystem::is_active(Id id) const { return find(id) != nullptr; }

// Adds one leg per pass, each running a plain fraction from 0 to 1 that the writer maps onto the
// channel. The start value can therefore stay unknown until the first write.
void TweenSystem::add_legs(Tween& t, const Entry& e, bool own_passes) {
    auto span = std::make_shared<Span>();
    // Inside a sequence a part plays its own passes as legs; alone, the runner loops it.
    const int passes = own_passes && e.loops > 0 ? e.loops : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Odd passes run back: x from 0 to 10 with three yoyo passes gives legs 0 to 10, 10 to 0,
        // 0 to 10. Without yoyo each pass begins again at 0.
        const bool back = e.yoyo && (pass % 2 == 1);
        Setter<float> write;
        if (e.channel == Channel::MaterialColor) {
            // color_tween refuses a null material, so the writer uses m without a check.
            write = [span, m = e.material, to = e.color_to, back](const float& f) {
                if (!span->ready) {
                    span->from_color = m->color;
                    span->ready = true;
                }
                m->color = back ? detail::mix(to, span->from_color, f) : detail::mix(span->from_color, to, f);
            };
        } else {
            write = [span, target = e.target, channel = e.channel, to = e.to, back](const float& f) {
                GameObject* o = target.get();
                if (!o) return;  // destroyed: the system drops the tween at its next update
                Transform& tr = o->transform();
                if (!span->ready) {
                    switch (channel) {
                    case Channel::Position: span->from = tr.position(); break;
                    case Channel::LocalPosition: span->from = tr.local_position(); break;
                    case Channel::Scale: span->from = tr.local_scale(); break;
                    case Channel::Rotation: {
                        Vec3 a = tr.euler_angles();
                        // Only the start is shifted by whole turns; the end stays exactly `to`.
                        span->from = {nearest_turn(a.x, to.x), nearest_turn(a.y, to.y), nearest_turn(a.z, to.z)};
                        break;
                    }
                    case Channel::RotationBy: span->from_rotation = tr.rotation(); break;
                    case Channel::MaterialColor: break;
                    }
                    span->ready = true;
                }
                const float k = back ? 1.0f - f : f;
                switch (channel) {
                case Channel::Position: tr.set_position(detail::mix(span->from, to, k)); break;
                case Channel::LocalPosition: tr.set_local_position(detail::mix(span->from, to, k)); break;
                case Channel::Scale: tr.set_local_scale(detail::mix(span->from, to, k)); break;
                case Channel::Rotation: tr.set_rotation(Quat::euler(detail::mix(span->from, to, k))); break;
                // Computed from the saved start on each write, so no error builds up over frames.
                // Scaling the angles keeps full turns: 720 degrees at k = 0.5 is one whole turn,
                // which blending two end rotations would lose.
                case Channel::RotationBy: tr.set_rotation(Quat::euler(to * k) * span->from_rotation); break;
                case Channel::MaterialColor: break;
                }
            };
        }
        t.then<float>(0.0f, 1.0f, e.duration, std::move(write), e.ease);
    }
}

// Moves the completion callback out of the entry, so it may run only once per entry; both callers
// set `started` right after.
Tween TweenSystem::build(Entry& e) {
    Tween t;
    if (e.is_sequence) {
        for (const Entry& part : e.children) {
            if (part.pause >= 0) {
                t.wait(part.pause);
                continue;
            }
            // Waited once before the part's first pass, not between its passes.
            if (part.delay > 0) t.wait(part.delay);
            add_legs(t, part, true);
        }
    } else {
        add_legs(t, e, false);
    }
    t.delay(e.delay);
    // For a sequence this repeats the whole chain of parts. With a single pass yoyo has no effect.
    if (e.loops != 1) t.loop(e.yoyo ? Loop::Yoyo : Loop::Restart, e.loops);
    t.owner(e.target_tag);
    if (e.done) t.on_complete(std::move(e.done));
    return t;
}

// The order matters: after the first loop every entry has a runner id, which the removal of
// destroyed targets relies on. Starting and dropping happen even when dt is 0.
void TweenSystem::update(float dt) {
    for (auto& [id, e] : entries_) {
        if (e.started) continue;
        e.runner_id = runner_.start(build(e));
        e.started = true;
    }
    // Tweens of destroyed objects end silently; a sequence ends when every object it moves is gone.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        bool gone = false;
        if (e.is_sequence) {
            // Colour parts and pauses have tag 0 and do not count: they cannot keep a sequence
            // alive once its objects are gone, and a sequence made only of them is not dropped
            // here. If one of two objects survives, the sequence plays on and the other's writers
            // do nothing.
            bool any = false, all_dead = true;
            for (auto& c : e.children)
                if (c.target_tag != 0) {
                    any = true;
                    if (c.target) all_dead = false;
                }
            gone = any && all_dead;
        } else {
            gone = e.target_tag != 0 && !e.target;
        }
        if (gone) {
            runner_.kill(e.runner_id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    runner_.update(dt);
    // A callback may have added entries during the runner's update. They have no runner id yet,
    // and the `started` test keeps them from being erased before they play.
    std::erase_if(entries_, [this](const auto& kv) {
        return kv.second.started && !runner_.is_active(kv.second.runner_id);
    });
}

}  // namespace engine::tween
