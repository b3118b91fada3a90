#pragma once
// Fades and locks a whole UI subtree at once.
#include "engine/core/component.hpp"

namespace engine {

// Fields: alpha (1), interactable (true), blocksRaycasts (true). Alpha multiplies every UI draw below it;
// alpha 0 hides the subtree; interactable false or blocksRaycasts false takes no input below it.
class CanvasGroup : public Component {
public:
    float group_alpha = 1;
    bool is_interactable = true;
    bool blocks_raycasts = true;

    bool interactable() const { return is_interactable; }
    void set_interactable(bool on) { is_interactable = on; }
    float alpha() const { return group_alpha; }
    void set_alpha(float a) { group_alpha = a; }

    template <class R>
    static void reflect(R& r) {
        r.field("alpha", &CanvasGroup::group_alpha)
            .field("interactable", &CanvasGroup::is_interactable)
            .field("blocksRaycasts", &CanvasGroup::blocks_raycasts);
    }
};

}  // namespace engine
