/*
 * Swaps the race view for another rig each time a scene loads. The service keeps the rig name and
 * passes it to the swap, which looks for the race rig, then activates or builds the replacement,
 * and only after that changes the race rig. When either lookup fails, the race camera is left
 * running as it was.
 */
#include "game/cameras/alternative_camera.hpp"

#include <algorithm>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components.hpp"
#include "game/cameras/CameraManager.hpp"
#include "game/cameras/cafollower2.hpp"
#include "game/cameras/camerafollower.hpp"

namespace game {

namespace {
constexpr const char* race_rig_name = "Camera Holder";
constexpr const char* alternatives_name = "Alternative Cameras";
constexpr unsigned course_walls = 1u << 0;  // rails and end walls of the courses

// A root object of the scene being loaded. The swap runs before the scene's
// objects are activated, so the name searches of the world do not see them yet.
engine::GameObject* scene_root(engine::World& w, std::string_view name) {
    // Persistent objects and children are passed over even if the name fits; with duplicate names
    // the first in the world's list wins.
    for (auto& o : w.objects())
        if (o->alive() && !o->parent() && !o->persistent() && o->name() == name) return o.get();
    return nullptr;
}

// Turns off only the Camera components, down the whole subtree, so the rig's objects stay active
// and its transforms remain usable.
void switch_off_views(engine::GameObject& o) {
    for (auto* camera : o.get_components<engine::Camera>()) camera->set_enabled(false);
    for (auto* child : o.children()) switch_off_views(*child);
}

engine::GameObject* default_cafollower2(engine::World& w) {
    engine::GameObject* o = w.create_object("cafollower2");
    auto* camera = o->add_component<engine::Camera>();
    camera->far_clip = 600;
    auto* rig = o->add_component<cafollower2>();
    // Starts at the far limit, 2 by default instead of 1.5; the rig's own update later keeps the
    // distance between minDistance and maxDistance.
    rig->DistanceAway = rig->maxDistance;
    rig->CamOcclusion = int(course_walls);
    return o;
}

class AlternativeCameraService : public engine::Service {
public:
    explicit AlternativeCameraService(std::string rig) : rig_(std::move(rig)) {}
    std::string_view service_name() const override { return "alternative camera"; }
    void scene_loaded(engine::World& w) override { use_alternative_camera(w, rig_); }

private:
    // An owned copy, because the name is needed again at every later scene load.
    std::string rig_;
};
}  // namespace

const std::vector<std::string>& alternative_camera_names() {
    static const std::vector<std::string> names{"cafollower2", "camerafollower", "cameravideo"};
    return names;
}

bool is_alternative_camera(std::string_view rig) {
    const auto& names = alternative_camera_names();
    return std::find(names.begin(), names.end(), rig) != names.end();
}

engine::GameObject* use_alternative_camera(engine::World& w, std::string_view rig) {
    engine::GameObject* race = scene_root(w, race_rig_name);
    CameraManager* manager = race ? race->get_component<CameraManager>() : nullptr;
    if (!manager) return nullptr;

    engine::GameObject* alternative = nullptr;
    if (engine::GameObject* kept = scene_root(w, alternatives_name)) alternative = kept->find_child(rig);
    // A rig tuned in the scene wins; the built default is only the fallback for cafollower2.
    if (alternative) alternative->set_active(true);
    else if (rig == "cafollower2") alternative = default_cafollower2(w);
    if (!alternative) {
        w.log("no " + std::string(rig) + " camera in this scene");
        return nullptr;
    }

    // Decided by component, not by name: cameravideo has neither, so the race view stays on until
    // its own delayed switch.
    bool takes_over = alternative->get_component<cafollower2>() || alternative->get_component<camerafollower>();
    if (takes_over) switch_off_views(*race);
    // One hand-over only: the round control must be started once.
    if (alternative->get_component<camerafollower>()) manager->set_enabled(false);
    return alternative;
}

std::unique_ptr<engine::Service> make_alternative_camera_service(std::string rig) {
    return std::make_unique<AlternativeCameraService>(std::move(rig));
}

}  // namespace game
