#pragma once
// The skin shop's carousel: the figure under view grows, its neighbours shrink back.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class charlist : public engine::Component {
public:
    float scalelerp = 8;  // per second
    engine::Vec3 scaleupvector, scaleresetvector;
    float scaleupfloat = 1.3f, scaleresetfloat = 1;
    std::vector<engine::Ref<engine::GameObject>> charslist;  // the skin figures, skin order
    int whatchar = 0;  // the skin under view
    int maxchar = 14;  // last index

    void start() override;
    void fixed_update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("scalelerp", &charlist::scalelerp)
            .field("scaleupfloat", &charlist::scaleupfloat)
            .field("scaleresetfloat", &charlist::scaleresetfloat)
            .field("charslist", &charlist::charslist)
            .field("whatchar", &charlist::whatchar)
            .field("maxchar", &charlist::maxchar);
    }

private:
    void ease(int index, engine::Vec3 to, float t);
};

}  // namespace game
