/*
 * Reads a button's onClick entries from JSON and carries them out when it is clicked. Loading is
 * strict and throws on a malformed entry, while a click logs a target it cannot serve and goes on
 * with the next. Methods are called by name through reflection, so a button needs no knowledge of
 * the types it triggers.
 */
#include "engine/ui/button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace engine {

// {"target": "object path", "component": "TypeName", "method": "name"}
template <>
struct FieldCodec<ClickTarget> {
    static void load(const json& j, ClickTarget& v, LoadContext& c) {
        if (!j.is_object()) throw LoadError("expected {\"target\", \"component\", \"method\"}");
        // Keys that begin with an underscore, such as "_note", are accepted and ignored; any other
        // unknown key is an error, which catches typing mistakes.
        for (auto& [key, value] : j.items())
            if (key != "target" && key != "component" && key != "method" && key[0] != '_')
                throw LoadError("unknown key '" + key + "' in an onClick entry");
        if (!j.contains("method") || !j["method"].is_string()) throw LoadError("onClick entry needs a \"method\"");
        v.method = Name(j["method"].get<std::string>());
        if (j.contains("target")) FieldCodec<Ref<GameObject>>::load(j["target"], v.target, c);
        // An explicit null means the same as leaving the key out: the receiver is then chosen by
        // method name at click time.
        if (j.contains("component") && !j["component"].is_null()) {
            if (!j["component"].is_string()) throw LoadError("\"component\" must be a type name");
            std::string name = j["component"].get<std::string>();
            v.component = TypeRegistry::instance().find(name);
            if (!v.component) throw LoadError("unknown component type '" + name + "' in onClick");
        }
    }
};

void Button::click() {
    // Counted once per click, even when there are no targets or none can be reached.
    ++clicks_;
    // Copy: a target may change this button (or destroy it) while it runs.
    std::vector<ClickTarget> targets = on_click;
    for (const ClickTarget& t : targets) {
        GameObject* object = t.target ? t.target.get() : &game_object();
        if (!object || !object->alive()) {
            world().log("Button '" + game_object().name() + "': onClick target is gone");
            continue;
        }
        Component* receiver = nullptr;
        for (auto& comp : object->components()) {
            if (!comp->alive()) continue;
            // A named type must match exactly, as TypeInfo addresses are compared and a derived
            // type has its own. Without one, the first living component that has the method wins,
            // so component order decides between two that share it.
            if (t.component ? &comp->type() == t.component : comp->type().find_method(t.method) != nullptr) {
                receiver = comp.get();
                break;
            }
        }
        if (!receiver) {
            world().log("Button '" + game_object().name() + "': no " +
                        (t.component ? t.component->name : std::string("component")) + " with '" + t.method.str() +
                        "' on '" + object->name() + "'");
            continue;
        }
        receiver->call_method(t.method);
    }
}

ENGINE_COMPONENT(Button)

}  // namespace engine
