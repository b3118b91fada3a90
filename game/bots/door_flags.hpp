#pragma once
// The door walls' shared progress. Bots and the player's character pass a wall
// through its pass trigger ("l1".."l7") and mark the wall's open door as known
// in `targets`; the first runner to mark a wall is recorded in the trace.
#include "engine/core/game_object.hpp"
#include "engine/core/names.hpp"

namespace game {

class targets;

// Wall number of a pass trigger's tag ("l1".."l7" give 1..7), or 0 for any other tag.
int door_pass_wall(engine::Name tag);
// Sets wall `wall`'s flag (1..8); the runner that raises it is traced as "door_known".
void mark_door_known(targets& t, int wall, const engine::GameObject& runner);

}  // namespace game
