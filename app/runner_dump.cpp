/*
 * Writes one line of text per runner, players before bots, from what its components hold at the
 * moment of the call. The world is only read, and each part of a line depends on what the object
 * carries: position and activity are printed for every runner, body and agent details just when
 * those components exist.
 */
#include "app/runner_dump.hpp"

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "game/core/tags.hpp"

namespace app {

namespace {

void print_runner(const engine::GameObject& o, int id, std::FILE* out) {
    const engine::Vec3 p = o.transform().position();
    std::fprintf(out, "  %s %d at (%.2f, %.2f, %.2f)", o.tag().str().c_str(), id, p.x, p.y, p.z);
    if (const auto* rb = o.get_component<engine::Rigidbody>()) {
        const engine::Vec3 v = rb->velocity();
        std::fprintf(out, ", body speed %.2f%s", v.length(), rb->is_kinematic() ? " (kinematic)" : "");
    }
    // The states are tested in order, so destination and distance are printed just for an enabled
    // agent on the mesh.
    if (const auto* agent = o.get_component<engine::NavMeshAgent>()) {
        if (!agent->enabled()) {
            std::fprintf(out, ", agent off");
        } else if (!agent->is_on_navmesh()) {
            std::fprintf(out, ", agent off the mesh");
        } else {
            const engine::Vec3 d = agent->destination();
            std::fprintf(out, ", agent to (%.2f, %.2f, %.2f), %.2f m left%s, speed %.2f", d.x, d.y, d.z,
                         agent->remaining_distance(), agent->is_stopped() ? ", stopped" : "",
                         agent->velocity().length());
        }
    }
    std::fprintf(out, "%s\n", o.active_in_hierarchy() ? "" : ", inactive");
}

}  // namespace

void print_runners(const engine::World& world, std::FILE* out) {
    for (engine::Name tag : {game::tags::Player, game::tags::Bot}) {
        // Ids restart at 0 for each tag.
        int id = 0;
        for (const engine::GameObject* o : world.find_all_with_tag(tag)) print_runner(*o, id++, out);
    }
}

}  // namespace app
