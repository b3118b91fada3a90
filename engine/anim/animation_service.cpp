/*
 * Runs the clip phase of a world's frame: it finds clips by name, loading and caching them,
 * advances the playing Animations, fires their events and writes their poses onto game objects,
 * then updates the tweens. A component enters the playing set through track() and leaves it at the
 * end of a frame in which its player has stopped or its handle has gone empty. Event handlers can
 * start clips or destroy objects mid-frame, so the walk uses indices and handles instead of
 * iterators and raw pointers.
 */
#include "engine/anim/animation_service.hpp"

#include <algorithm>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip_json.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
ColorApplier& color_applier() {
    static ColorApplier fn;
    return fn;
}
}  // namespace

void AnimationService::set_color_applier(ColorApplier fn) { color_applier() = std::move(fn); }

AnimationService::AnimationService(World& world) : world_(world) {}
AnimationService::~AnimationService() = default;

std::unique_ptr<AnimationService> make_animation_service(World& world) {
    return std::make_unique<AnimationService>(world);
}

// The result is cached by name before it is returned, a null one included, so a broken file is
// neither reread nor logged again.
std::shared_ptr<const anim::Clip> AnimationService::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto result = anim::load_clip_file(world_.assets_root() + "/clips/" + name + ".json");
    std::shared_ptr<const anim::Clip> c;
    if (result.ok()) c = std::make_shared<const anim::Clip>(std::move(*result.clip));
    else world_.log("animation: clip '" + name + "': " + result.error);
    clips_.emplace(name, c);  // a bad clip is reported once
    return c;
}

void AnimationService::add_clip(anim::Clip c) {
    // Copied before the move below, which would leave c.name unusable as the key.
    std::string name = c.name;
    clips_[name] = std::make_shared<const anim::Clip>(std::move(c));
}

// A component restarted while still listed must not appear twice, or it would advance by dt twice
// per frame.
void AnimationService::track(Animation& a) {
    for (auto& r : playing_)
        if (r.get() == &a) return;
    playing_.emplace_back(&a);
}

void AnimationService::animation(World&, float dt) {
    // Events may start other clips (appending here), so walk by index over what was there.
    const std::size_t n = playing_.size();
    // An event that appends can reallocate playing_, which would break iterators but not indices.
    // A clip started here has its first advance next frame.
    for (std::size_t i = 0; i < n; ++i) {
        Animation* a = playing_[i].get();
        if (!a || !a->player_.is_playing()) continue;
        // A disabled component or an inactive object holds its clip where it is.
        if (!a->is_active_and_enabled()) continue;
        advance(*a, dt);
    }
    // A paused component still counts as playing, so it stays listed and resumes where it stopped.
    std::erase_if(playing_, [](const Ref<Animation>& r) { return !r || !r->player_.is_playing(); });
    tweens_.update(dt);
}

void AnimationService::scene_loaded(World&) {
    std::erase_if(playing_, [](const Ref<Animation>& r) { return !r; });
}

void AnimationService::advance(Animation& a, float dt) {
    Ref<Animation> self(&a);
    a.player_.advance(dt, [&](const anim::ClipEvent& e) {
        if (!self) {
            a.player_.stop();
            return;
        }
        fire_event(a, e);
    });
    // Events run before the pose is written, so self is tested first: a handler may have destroyed
    // the component.
    if (self && a.player_.clip()) apply_pose(a);
}

void AnimationService::fire_event(Animation& a, const anim::ClipEvent& e) {
    GameObject& o = a.game_object();
    const Name method(e.method);
    // Calls may add or remove components: take the list first.
    std::vector<Ref<Component>> targets;
    for (auto& c : o.components())
        if (c->alive() && c->type().find_method(method)) targets.emplace_back(c.get());
    if (targets.empty()) {
        world_.log("animation event '" + e.method + "' of clip '" + a.playing_ + "' on '" + o.name() +
                   "': no component has this method");
        return;
    }
    // Handles are rechecked because an earlier call may have destroyed a later target.
    for (auto& t : targets)
        if (t) t->call_method(method);
}

void AnimationService::apply_pose(Animation& a) {
    GameObject& root = a.game_object();
    for (const anim::ChannelValue& v : a.player_.pose()) {
        GameObject* target = v.target.empty() ? &root : root.find_child(v.target);
        if (!target) continue;
        Transform& t = target->transform();
        switch (v.property) {
        case anim::Property::Position: t.set_local_position(v.vector); break;
        case anim::Property::EulerRotation:
        // Sampling fills the quaternion for Euler tracks too, so both kinds share this write.
        case anim::Property::Rotation: t.set_local_rotation(v.rotation); break;
        case anim::Property::Scale: t.set_local_scale(v.vector); break;
        case anim::Property::Color:
            if (color_applier()) color_applier()(*target, v.color);
            break;
        }
    }
}

}  // namespace engine
