#pragma once
// The animation phase of the frame: advances every playing Animation clip with the
// scaled frame delta (writing the pose and firing clip events) and then every tween.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/service.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

class Animation;
class GameObject;
class World;

// Writes a clip's colour channel to an object (the render layer registers it; without it
// colour tracks are ignored).
using ColorApplier = std::function<void(GameObject& target, const Color& color)>;

// Clips, playing Animations and tweens of one world.
class AnimationService : public Service, public tween::TweenHost {
public:
    explicit AnimationService(World& world);
    ~AnimationService() override;
    std::string_view service_name() const override { return "animation"; }
    void animation(World& world, float dt) override;
    void scene_loaded(World& world) override;

    // The clip called `name` (assets/clips/<name>.json), loaded once; null (logged once) if missing or bad.
    std::shared_ptr<const anim::Clip> clip(const std::string& name);
    // Adds a clip by hand (tests, generated clips); replaces one of the same name.
    void add_clip(anim::Clip clip);

    // Called by Animation::play: the component joins the set advanced each frame.
    void track(Animation& a);

    // How colour tracks reach materials (process-wide; set once by the render layer).
    static void set_color_applier(ColorApplier fn);

    tween::TweenSystem& tweens() override { return tweens_; }

private:
    void advance(Animation& a, float dt);
    void apply_pose(Animation& a);
    void fire_event(Animation& a, const anim::ClipEvent& e);

    World& world_;
    std::map<std::string, std::shared_ptr<const anim::Clip>, std::less<>> clips_;
    std::vector<Ref<Animation>> playing_;
    tween::TweenSystem tweens_;
};

// The animation service for a world (add it with world.add_service).
std::unique_ptr<AnimationService> make_animation_service(World& world);

}  // namespace engine
