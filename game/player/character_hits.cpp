// The character's reactions to the course: obstacle hits, knock-downs and
// their recovery, timed pushes, speed and slope zones, the return to the last
// checkpoint after a fall, and hiding the character at the finish.
#include "engine/core/world.hpp"
#include "game/player/CharacterControls.hpp"

namespace game {

void CharacterControls::renderkapat() {
    for (auto* r : {bodyrenderer.get(), glassrenderer.get(), bagrenderer.get()})
        if (r) r->set_enabled(false);
}

}  // namespace game
