#pragma once
// The parameters a character's animation state reads: bools keep their value,
// triggers stay set until a transition consumes them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine::anim {

// What kind of value a parameter holds; a name keeps the kind it was first used with.
enum class ParamKind : unsigned char { Bool, Trigger, Float, Int };

// Why a parameter changed.
enum class ParamCause : unsigned char {
    Set,       // set_bool / set_float / set_int / set_trigger (even to the same value)
    Reset,     // reset_trigger
    Consumed,  // consume_trigger took a set trigger
};

// Passed to the change hook (the trace logs every parameter set).
struct ParamChange {
    std::string_view name;
    ParamKind kind = ParamKind::Bool;
    ParamCause cause = ParamCause::Set;
    double value = 0;  // bools and triggers as 0 or 1; ints exact
};

// Named animator parameters of one animated object.
class AnimatorParams {
public:
    // Receives every change (see set_change_hook).
    using ChangeHook = std::function<void(const ParamChange&)>;

    // The setters return false (and change nothing) when `name` already holds another kind.
    bool set_bool(std::string_view name, bool value);
    bool set_float(std::string_view name, float value);
    bool set_int(std::string_view name, int value);
    // Raises a trigger; it stays set until consumed or reset.
    bool set_trigger(std::string_view name);
    bool reset_trigger(std::string_view name);

    // Unknown names and kind mismatches read as false / 0.
    bool get_bool(std::string_view name) const;
    float get_float(std::string_view name) const;
    int get_int(std::string_view name) const;
    bool is_trigger_set(std::string_view name) const;

    // Takes a set trigger: returns true and clears it; false if it was not set.
    bool consume_trigger(std::string_view name);

    // True once `name` has been used with any kind.
    bool has(std::string_view name) const { return values_.find(name) != values_.end(); }

    // Called after every change, with the new value.
    void set_change_hook(ChangeHook hook) { hook_ = std::move(hook); }

private:
    struct Param {
        ParamKind kind;
        double value;
    };

    bool write(std::string_view name, ParamKind kind, double value, ParamCause cause);
    const Param* read(std::string_view name, ParamKind kind) const;

    std::map<std::string, Param, std::less<>> values_;
    ChangeHook hook_;
};

}  // namespace engine::anim
