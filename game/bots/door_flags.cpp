/*
 * Turns a trigger's tag into a wall number and raises that wall's flag in the shared targets
 * object.
 */
#include "game/bots/door_flags.hpp"

#include <array>

#include "engine/core/world.hpp"
#include "game/bots/targets.hpp"

namespace game {

namespace {
const std::array<engine::Name, 7> pass_tags{engine::Name("l1"), engine::Name("l2"), engine::Name("l3"),
                                            engine::Name("l4"), engine::Name("l5"), engine::Name("l6"),
                                            engine::Name("l7")};
}  // namespace

int door_pass_wall(engine::Name tag) {
    // "l3" sits at index 2 and returns 3, which leaves 0 free for no match.
    for (size_t i = 0; i < pass_tags.size(); ++i)
        if (tag == pass_tags[i]) return int(i) + 1;
    return 0;
}

void mark_door_known(targets& t, int wall, const engine::GameObject& runner) {
    bool* known = t.door(wall);
    // A flag already raised ends the call, so later runners leave no trace entry.
    if (!known || *known) return;
    *known = true;
    engine::Trace& trace = t.world().trace();
    if (trace.enabled())
        trace.emit("door_known", {{"wall", wall}, {"object", runner.name()}, {"tag", runner.tag().str()}});
}

}  // namespace game
