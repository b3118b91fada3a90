#pragma once
// One instance of a component type per scene, found or created on first use.
// A destroyed instance (after a scene change) counts as empty and is looked up again.
#include <string>

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"

namespace game {

template <class T>
class Singleton {
public:
    static T* Instance(engine::World& world) {
        if (!instance_) {
            auto all = world.find_objects_of_type<T>();
            if (!all.empty()) {
                instance_ = all.front();
                if (all.size() > 1)
                    world.log("There is more than one " + engine::type_of<T>().name + " in the scene.");
            }
        }
        if (!instance_) {
            engine::GameObject* o = world.create_object("_" + engine::type_of<T>().name);
            instance_ = o->add_component<T>();
        }
        return instance_.get();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
