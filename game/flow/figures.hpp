#pragma once
// Runner figures as the finish line, the results scene and the cup scene see
// them: the object a contact belongs to, the colour read at the finish, and
// colouring a figure's body, visor and arms by their child paths.
#include <vector>

#include "engine/core/assets.hpp"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class World;
}  // namespace engine

namespace game::figures {

// Child paths of the race and results figures, and of the cup scene's figures.
inline constexpr const char* kins_body = "mellomain/MELLOKINS/BodyStroke.001";
inline constexpr const char* kins_glasses = "mellomain/MELLOKINS/GlassesStroke.002";
inline constexpr const char* kins_arms = "mellomain/MELLOKINS/Arms.001";
inline constexpr const char* folk_body = "mellomain/MelloFolk/BodyStroke.001";
inline constexpr const char* folk_glasses = "mellomain/MelloFolk/GlassesStroke.002";
inline constexpr const char* folk_arms = "mellomain/MelloFolk/Arms.001";
inline constexpr const char* finish_read = "Running/Plod_Kin";

// The runner a collider belongs to: the object of its body, else its own object.
engine::GameObject& runner_of(engine::Collider& collider);
// The mesh renderer at `path` under `root`, or null.
engine::MeshRenderer* renderer_at(engine::GameObject& root, const char* path);
// The colour the finish line records for a runner (its "Running/Plod_Kin" material).
engine::MaterialRef finish_colour(engine::GameObject& runner);
// list[index], or null outside the list.
engine::MaterialRef at(const std::vector<engine::MaterialRef>& list, int index);
// A uniformly drawn entry, or null for an empty list.
engine::MaterialRef any_of(engine::World& w, const std::vector<engine::MaterialRef>& list);

// Body, first visor slot and arms of the figure under the given paths.
struct Paths {
    const char* body;
    const char* glasses;
    const char* arms;
};
inline constexpr Paths kins{kins_body, kins_glasses, kins_arms};
inline constexpr Paths folk{folk_body, folk_glasses, folk_arms};
void colour(engine::GameObject& figure, const Paths& paths, engine::MaterialRef body, engine::MaterialRef glasses,
            engine::MaterialRef arms);

}  // namespace game::figures
