/*
 * Turns the numbered fields into lookups by 1-based number. The pointers lead into the component
 * itself, so a write through one is seen by every bot sharing it.
 */
#include "game/bots/targets.hpp"

#include "engine/core/reflect.hpp"

namespace game {

targets::Group* targets::group(int k) {
    Group* all[] = {&gr1,  &gr2,  &gr3,  &gr4,  &gr5,  &gr6,  &gr7,  &gr8,  &gr9,  &gr10, &gr11,
                    &gr12, &gr13, &gr14, &gr15, &gr16, &gr17, &gr18, &gr19, &gr20, &gr21, &gr22};
    return k >= 1 && k <= 22 ? all[k - 1] : nullptr;
}

bool* targets::door(int k) {
    // pass_door_trigger reads door(k + 1) directly, so passing wall 7 needs an eighth entry.
    bool* all[] = {&door1, &door2, &door3, &door4, &door5, &door6, &door7, &door8};
    return k >= 1 && k <= 8 ? all[k - 1] : nullptr;
}

int* targets::doorint(int k) {
    int* all[] = {&doorint1, &doorint2, &doorint3, &doorint4, &doorint5, &doorint6, &doorint7};
    return k >= 1 && k <= 7 ? all[k - 1] : nullptr;
}

ENGINE_COMPONENT(targets)

}  // namespace game
