#pragma once
// The level's waypoint registry: point groups per checkpoint zone and the
// lucky-door progress the runners share. It has no logic of its own.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class targets : public engine::Component {
public:
    using Group = std::vector<engine::Ref<engine::GameObject>>;

    // Lucky-door level: the open door of wall k is known to the bots.
    bool door1 = false, door2 = false, door3 = false, door4 = false;
    bool door5 = false, door6 = false, door7 = false, door8 = false;
    // Lucky-door level: index of the open door in wall k, written at round start.
    int doorint1 = 0, doorint2 = 0, doorint3 = 0, doorint4 = 0, doorint5 = 0, doorint6 = 0, doorint7 = 0;
    // Candidate target points of checkpoint zone k.
    Group gr1, gr2, gr3, gr4, gr5, gr6, gr7, gr8, gr9, gr10, gr11;
    Group gr12, gr13, gr14, gr15, gr16, gr17, gr18, gr19, gr20, gr21, gr22;

    // Group k (1..22), or null outside that range.
    Group* group(int k);
    // Flag of wall k (1..8), or null outside that range.
    bool* door(int k);
    // Open door of wall k (1..7), or null outside that range.
    int* doorint(int k);

    template <class R>
    static void reflect(R& r) {
        r.field("door1", &targets::door1).field("door2", &targets::door2).field("door3", &targets::door3)
            .field("door4", &targets::door4).field("door5", &targets::door5).field("door6", &targets::door6)
            .field("door7", &targets::door7).field("door8", &targets::door8);
        r.field("doorint1", &targets::doorint1).field("doorint2", &targets::doorint2)
            .field("doorint3", &targets::doorint3).field("doorint4", &targets::doorint4)
            .field("doorint5", &targets::doorint5).field("doorint6", &targets::doorint6)
            .field("doorint7", &targets::doorint7);
        r.field("gr1", &targets::gr1).field("gr2", &targets::gr2).field("gr3", &targets::gr3)
            .field("gr4", &targets::gr4).field("gr5", &targets::gr5).field("gr6", &targets::gr6)
            .field("gr7", &targets::gr7).field("gr8", &targets::gr8).field("gr9", &targets::gr9)
            .field("gr10", &targets::gr10).field("gr11", &targets::gr11).field("gr12", &targets::gr12)
            .field("gr13", &targets::gr13).field("gr14", &targets::gr14).field("gr15", &targets::gr15)
            .field("gr16", &targets::gr16).field("gr17", &targets::gr17).field("gr18", &targets::gr18)
            .field("gr19", &targets::gr19).field("gr20", &targets::gr20).field("gr21", &targets::gr21)
            .field("gr22", &targets::gr22);
    }
};

}  // namespace game
