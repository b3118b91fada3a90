/*
 * Lookups shared by the flow scripts, from a contact to its object, a child path to a renderer and
 * a list to a material; a missing child, renderer or entry yields null or is skipped.
 */
#include "game/flow/figures.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"

namespace game::figures {

engine::GameObject& runner_of(engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attached_rigidbody()) return body->game_object();
    return collider.game_object();
}

engine::MeshRenderer* renderer_at(engine::GameObject& root, const char* path) {
    engine::GameObject* o = root.find_child(path);
    return o ? o->get_component<engine::MeshRenderer>() : nullptr;
}

engine::MaterialRef finish_colour(engine::GameObject& runner) {
    engine::MeshRenderer* r = renderer_at(runner, finish_read);
    return r ? r->material() : nullptr;
}

engine::MaterialRef at(const std::vector<engine::MaterialRef>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

engine::MaterialRef any_of(engine::World& w, const std::vector<engine::MaterialRef>& list) {
    if (list.empty()) return nullptr;
    // The drawn index is used unclamped, so this relies on range leaving out its upper bound:
    // three entries need 0 to 2.
    return list[size_t(w.random().range(0, int(list.size())))];
}

void colour(engine::GameObject& figure, const Paths& paths, engine::MaterialRef body, engine::MaterialRef glasses,
            engine::MaterialRef arms) {
    if (engine::MeshRenderer* r = renderer_at(figure, paths.body)) r->set_material(body);
    // Only slot 0 of the visor changes; a missing part is skipped without stopping the other two.
    if (engine::MeshRenderer* r = renderer_at(figure, paths.glasses)) r->set_material(0, glasses);
    if (engine::MeshRenderer* r = renderer_at(figure, paths.arms)) r->set_material(arms);
}

}  // namespace game::figures
