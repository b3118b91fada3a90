/*
 * Keeps named parameters as a kind and a double in one map. Setters, resets and trigger
 * consumption go through write(), which guards the kind and calls the change hook; getters go
 * through read(), which treats an unknown name and a wrong kind alike.
 */
#include "engine/anim/animator_params.hpp"

namespace engine::anim {

// The first write creates the parameter and fixes its kind, even when that write is a reset. A
// later write of another kind returns false without storing or calling the hook.
bool AnimatorParams::write(std::string_view name, ParamKind kind, double value, ParamCause cause) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        it = values_.emplace(std::string(name), Param{kind, value}).first;
    } else if (it->second.kind != kind) {
        return false;
    } else {
        it->second.value = value;
    }
    // Runs after the value is stored, so a hook that reads the parameter sees the new state. It
    // also fires when the value is unchanged.
    if (hook_) hook_(ParamChange{it->first, kind, cause, value});
    return true;
}

const AnimatorParams::Param* AnimatorParams::read(std::string_view name, ParamKind kind) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.kind == kind ? &it->second : nullptr;
}

bool AnimatorParams::set_bool(std::string_view name, bool value) {
    return write(name, ParamKind::Bool, value ? 1.0 : 0.0, ParamCause::Set);
}
bool AnimatorParams::set_float(std::string_view name, float value) {
    return write(name, ParamKind::Float, static_cast<double>(value), ParamCause::Set);
}
bool AnimatorParams::set_int(std::string_view name, int value) {
    return write(name, ParamKind::Int, static_cast<double>(value), ParamCause::Set);
}
bool AnimatorParams::set_trigger(std::string_view name) {
    return write(name, ParamKind::Trigger, 1.0, ParamCause::Set);
}
bool AnimatorParams::reset_trigger(std::string_view name) {
    return write(name, ParamKind::Trigger, 0.0, ParamCause::Reset);
}

bool AnimatorParams::get_bool(std::string_view name) const {
    const Param* p = read(name, ParamKind::Bool);
    return p && p->value != 0.0;
}
float AnimatorParams::get_float(std::string_view name) const {
    const Param* p = read(name, ParamKind::Float);
    return p ? static_cast<float>(p->value) : 0.0f;
}
int AnimatorParams::get_int(std::string_view name) const {
    const Param* p = read(name, ParamKind::Int);
    return p ? static_cast<int>(p->value) : 0;
}
bool AnimatorParams::is_trigger_set(std::string_view name) const {
    const Param* p = read(name, ParamKind::Trigger);
    return p && p->value != 0.0;
}

bool AnimatorParams::consume_trigger(std::string_view name) {
    // Checked before writing, so consuming an unknown or lowered trigger neither creates it nor
    // reaches the hook.
    if (!is_trigger_set(name)) return false;
    write(name, ParamKind::Trigger, 0.0, ParamCause::Consumed);
    return true;
}

}  // namespace engine::anim
