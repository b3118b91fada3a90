#pragma once
// Seven groups of fall-back points in front of the door walls of the lucky-door
// level. No behaviour: bots that bounce off a locked door find this by type and
// pick a point of their wall's group.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class backscript : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> gr1, gr2, gr3, gr4, gr5, gr6, gr7;

    // The group in front of wall `wall` (1..7), or null.
    const std::vector<engine::Ref<engine::GameObject>>* group(int wall) const;

    template <class R>
    static void reflect(R& r) {
        r.field("gr1", &backscript::gr1).field("gr2", &backscript::gr2).field("gr3", &backscript::gr3)
            .field("gr4", &backscript::gr4).field("gr5", &backscript::gr5).field("gr6", &backscript::gr6)
            .field("gr7", &backscript::gr7);
    }
};

}  // namespace game
