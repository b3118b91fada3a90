#pragma once
// The menu figure's tumble once Play is pressed: the figure and its model turn a few
// random degrees about each axis every frame.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class manucharmove : public engine::Component {
public:
    engine::Ref<engine::GameObject> thistransform, childtransform;
    bool thisrot = false;     // tumbling on
    float rotx = 0, roty = 0, rotz = 0;  // degrees per frame, drawn at start from [-1, 1]

    void start() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("thistransform", &manucharmove::thistransform)
            .field("childtransform", &manucharmove::childtransform)
            .field("thisrot", &manucharmove::thisrot);
    }
};

}  // namespace game
