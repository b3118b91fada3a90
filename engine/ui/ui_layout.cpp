// Lays out the world's UI tree for one screen size, in painter's order.
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_service.hpp"

namespace engine {

namespace {

struct Walk {
    const TypeInfo* rect_type;
    const TypeInfo* group_type;
    std::vector<UiNode>& out;

    void visit(GameObject& o, const ScreenRect& parent, Vec2 parent_scale, float alpha, bool interactable,
               bool blocks) {
        if (!o.alive() || !o.active_in_hierarchy()) return;
        Vec3 ls = o.transform().local_scale();
        Vec2 own{parent_scale.x * std::fabs(ls.x), parent_scale.y * std::fabs(ls.y)};
        const UiRect* rect = nullptr;
        // One pass over the components, comparing types (cheaper than dynamic casts per object).
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
            const TypeInfo* t = &c->type();
            if (t == rect_type) rect = static_cast<const UiRect*>(c.get());
            else if (t == group_type && c->enabled()) {
                auto* g = static_cast<const CanvasGroup*>(c.get());
                alpha *= g->alpha();
                interactable = interactable && g->interactable();
                blocks = blocks && g->blocks_raycasts;
            }
        }
        if (alpha <= 0) return;  // a group faded out hides (and unhooks) its whole subtree
        ScreenRect here = parent;
        if (rect) {
            here = rect->place(parent, parent_scale, own);
            out.push_back({&o, rect, here, alpha, interactable, blocks, std::min(own.x, own.y)});
        }
        for (GameObject* child : o.children()) visit(*child, here, own, alpha, interactable, blocks);
    }
};

}  // namespace

void layout_ui(World& world, Vec2 screen, std::vector<UiNode>& out) {
    out.clear();
    Walk walk{&type_of<UiRect>(), &type_of<CanvasGroup>(), out};
    float ui = ui_scale_for(screen);
    ScreenRect full{0, 0, screen.x, screen.y};
    for (auto& o : world.objects())
        if (!o->parent()) walk.visit(*o, full, {ui, ui}, 1, true, true);
}

}  // namespace engine
