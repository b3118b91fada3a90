#pragma once
// The Animator component: named bool and trigger parameters of an animated object.
// Every set goes to the trace as {"ev":"anim","object":..,"param":..,"value":..}.
#include <string>

#include "engine/anim/animator_params.hpp"
#include "engine/core/component.hpp"
#include "engine/core/names.hpp"

namespace engine {

// Parameters of an animated object; bools keep their value, triggers stay set until consumed.
class Animator : public Component {
public:
    // Name of an optional state file under assets/animators/ (parameter -> clip per state).
    std::string controller;

    // Sets a bool; emits the trace line even when the value does not change.
    void set_bool(Name param, bool v);
    // Unknown parameters read false.
    bool get_bool(Name param) const;
    // Raises a trigger (trace "value":"trigger"); it stays set until consumed or reset.
    void set_trigger(Name param);
    void reset_trigger(Name param);
    // True while a trigger is raised and not yet consumed.
    bool is_trigger_set(Name param) const;
    // Takes a raised trigger (the transition that reacts to it); false if it was not set.
    bool consume_trigger(Name param);
    // Plays clip `state` on this object's Animation (if there is one); a state already playing goes on.
    void play(const std::string& state);
    // The last state asked for by play() or by a parameter change through the controller.
    const std::string& state() const { return state_; }
    // The raw parameter store.
    const anim::AnimatorParams& params() const { return params_; }

    void awake() override;

    template <class R>
    static void reflect(R& r) {
        r.field("controller", &Animator::controller);
    }

private:
    void emit(Name param, const char* kind, bool value);
    // Applies the controller's rule for a parameter that just changed.
    void react(const std::string& param);

    anim::AnimatorParams params_;
    std::string state_;
};

}  // namespace engine
