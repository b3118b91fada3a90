#pragma once
// The lucky-door level's draw: in each of the seven walls one door, drawn when the
// level starts, is breakable. Its blocking collider is switched off and its three
// pieces are let loose for a runner to knock aside; every other door stays locked.
// The bots learn the drawn doors through `targets`.
#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/reflect.hpp"
#include "engine/physics/components.hpp"

namespace game {

class targets;

class luckylevel_manager : public engine::Component {
public:
    using Colliders = std::vector<engine::Ref<engine::Collider>>;
    using Pieces = std::vector<engine::Ref<engine::Rigidbody>>;
    static constexpr int walls = 7;
    // Per wall, the doors whose pieces the draw may release (door d owns pieces 3d .. 3d+2).
    static constexpr std::array<int, walls> released_doors{6, 6, 6, 6, 5, 4, 3};

    engine::Ref<targets> targetscript;
    // Per wall, the blocking collider of each door, in door order.
    Colliders colliders1, colliders2, colliders3, colliders4, colliders5, colliders6, colliders7;
    // Per wall, the doors' pieces, held kinematic until their door is drawn.
    Pieces r1, r2, r3, r4, r5, r6, r7;
    // The drawn (breakable) door of each wall.
    int doorint1 = 0, doorint2 = 0, doorint3 = 0, doorint4 = 0, doorint5 = 0, doorint6 = 0, doorint7 = 0;

    // Wall k's lists and drawn door (k = 1..7), or null outside that range.
    Colliders* colliders(int k);
    Pieces* pieces(int k);
    int* doorint(int k);

    void on_enable() override;

    template <class R>
    static void reflect(R& r) {
        r.field("targetscript", &luckylevel_manager::targetscript)
            .field("colliders1", &luckylevel_manager::colliders1).field("colliders2", &luckylevel_manager::colliders2)
            .field("colliders3", &luckylevel_manager::colliders3).field("colliders4", &luckylevel_manager::colliders4)
            .field("colliders5", &luckylevel_manager::colliders5).field("colliders6", &luckylevel_manager::colliders6)
            .field("colliders7", &luckylevel_manager::colliders7)
            .field("r1", &luckylevel_manager::r1).field("r2", &luckylevel_manager::r2)
            .field("r3", &luckylevel_manager::r3).field("r4", &luckylevel_manager::r4)
            .field("r5", &luckylevel_manager::r5).field("r6", &luckylevel_manager::r6)
            .field("r7", &luckylevel_manager::r7)
            .field("doorint1", &luckylevel_manager::doorint1).field("doorint2", &luckylevel_manager::doorint2)
            .field("doorint3", &luckylevel_manager::doorint3).field("doorint4", &luckylevel_manager::doorint4)
            .field("doorint5", &luckylevel_manager::doorint5).field("doorint6", &luckylevel_manager::doorint6)
            .field("doorint7", &luckylevel_manager::doorint7);
    }

private:
    engine::Routine beklecollider();
    void draw_wall(int k);
    bool started_ = false;
};

}  // namespace game
