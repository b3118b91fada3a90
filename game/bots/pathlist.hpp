#pragma once
// A plain list of points a scene may carry for its own use.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class pathlist : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> m_TransformList;

    template <class R>
    static void reflect(R& r) {
        r.field("m_TransformList", &pathlist::m_TransformList);
    }
};

}  // namespace game
