/*
 * Turns parameter changes into clip playback. Setting a bool or raising a trigger stores the
 * value, writes a trace line and then looks through the controller's rules for one to play on the
 * object's Animation. Rules come from a JSON file and live in a cache shared by the whole process,
 * keyed by full path. A set refused for its kind is logged and goes no further.
 */
#include "engine/anim/animator.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/animation.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// One rule of a controller file: when `param` takes `value` (or is triggered), play `clip`.
struct Rule {
    std::string param;
    bool trigger = false;
    bool value = true;
    std::string clip;
};

// Controller files are small and few; each is read once per run.
std::map<std::string, std::vector<Rule>>& controllers() {
    static std::map<std::string, std::vector<Rule>> c;
    return c;
}

// Returns a pointer into the cache, which stays valid as more controllers load because map nodes
// do not move.
const std::vector<Rule>* load_controller(World& w, const std::string& name) {
    const std::string path = w.assets_root() + "/animators/" + name + ".json";
    auto& cache = controllers();
    if (auto it = cache.find(path); it != cache.end()) return &it->second;
    // The entry exists before the file is opened, so a missing or bad file leaves an empty rule
    // list and is logged once.
    std::vector<Rule>& rules = cache[path];
    std::ifstream in(path);
    if (!in) {
        w.log("animator: controller '" + name + "' not found (" + path + ")");
        return &rules;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (const auto& r : j.at("rules")) {
            Rule rule;
            rule.param = r.at("param").get<std::string>();
            const auto& v = r.at("value");
            // The string "trigger" marks a trigger rule; other values must be true or false, or
            // get<bool> throws into the handler below.
            if (v.is_string() && v.get<std::string>() == "trigger") rule.trigger = true;
            else rule.value = v.get<bool>();
            rule.clip = r.at("play").get<std::string>();
            rules.push_back(std::move(rule));
        }
    } catch (const std::exception& e) {
        // Drops rules read before the error, so a controller is loaded whole or not at all.
        rules.clear();
        w.log("animator: controller '" + name + "': " + e.what());
    }
    return &rules;
}

}  // namespace

void Animator::awake() {
    // Reads the file now, so that errors show up before the first parameter change.
    if (!controller.empty()) load_controller(world(), controller);
}

void Animator::emit(Name param, const char* kind, bool value) {
    Trace& t = world().trace();
    if (!t.enabled()) return;
    Trace::Fields f{{"object", game_object().name()}, {"param", param.str()}};
    if (kind) f["value"] = kind;
    else f["value"] = value;
    t.emit("anim", f);
}

void Animator::set_bool(Name param, bool v) {
    if (!alive()) return;
    if (!params_.set_bool(param.str(), v)) {
        world().log("animator '" + game_object().name() + "': '" + param.str() + "' is not a bool");
        return;
    }
    emit(param, nullptr, v);
    react(param.str());
}

bool Animator::get_bool(Name param) const { return params_.get_bool(param.str()); }

void Animator::set_trigger(Name param) {
    if (!alive()) return;
    if (!params_.set_trigger(param.str())) {
        world().log("animator '" + game_object().name() + "': '" + param.str() + "' is not a trigger");
        return;
    }
    emit(param, "trigger", true);
    react(param.str());
}

void Animator::reset_trigger(Name param) { params_.reset_trigger(param.str()); }

bool Animator::is_trigger_set(Name param) const { return params_.is_trigger_set(param.str()); }

bool Animator::consume_trigger(Name param) { return params_.consume_trigger(param.str()); }

void Animator::play(const std::string& state) {
    state_ = state;
    auto* a = get_component<Animation>();
    // Already in that state: a bool set again every frame must not restart its clip.
    if (!a || (a->is_playing() && a->playing_clip() == state)) return;
    a->play(state);
}

void Animator::react(const std::string& param) {
    if (controller.empty()) return;
    const std::vector<Rule>* rules = load_controller(world(), controller);
    for (const Rule& r : *rules) {
        if (r.param != param) continue;
        if (r.trigger) {
            // Consuming makes one raise start one clip; a trigger without a rule stays raised for
            // other code to take.
            if (!params_.consume_trigger(param)) continue;
        } else if (params_.get_bool(param) != r.value) {
            continue;
        }
        // The first match in file order wins. With rules run=true plays Run and run=false plays
        // Idle, setting run to false skips the first and plays Idle.
        play(r.clip);
        return;
    }
}

ENGINE_COMPONENT(Animator)

}  // namespace engine
