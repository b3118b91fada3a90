#pragma once
// The bot's switch: it enables the one behaviour copy of this level and passes
// the round control's start signals on to it. In the results scene it also
// keeps the figures pressed down onto their boxes.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/nav/components.hpp"
#include "engine/physics/components.hpp"

namespace game {

class BotAgentBase;
class PatrolAgent;
class PatrolAgent5;
class PatrolAgent6;
class PatrolAgent7;
class PatrolAgent8;
class PatrolAgent9;
class PatrolAgent10;

class script_controller : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    float gravityfloat = 1000;
    engine::Ref<engine::Rigidbody> rb;
    int levelint = 0;
    engine::Ref<PatrolAgent> patrolagentscript;
    engine::Ref<PatrolAgent7> patrol7;
    engine::Ref<PatrolAgent5> patrol5;
    engine::Ref<PatrolAgent6> patrol6;
    engine::Ref<PatrolAgent8> patrol8;
    engine::Ref<PatrolAgent9> patrol9;
    engine::Ref<PatrolAgent10> patrol10;

    // Hands the level number to this level's behaviour and runs its pre-race draw.
    void randomanimation();
    // Releases this level's behaviour.
    void startmove();

    // The behaviour copy that drives this bot in `level` (null once removed).
    BotAgentBase* behaviour_for(int level) const;
    // Every copy still on the bot, in field order.
    std::vector<BotAgentBase*> behaviours() const;
    // Removes the copies that `level` does not use (right after spawning).
    void remove_unused(int level);

    void start() override;
    void update() override;
    void on_collision_enter(const engine::Collision& c) override;

    template <class R>
    static void reflect(R& r) {
        r.field("agent", &script_controller::agent).field("gravityfloat", &script_controller::gravityfloat)
            .field("rb", &script_controller::rb).field("levelint", &script_controller::levelint)
            .field("patrolagentscript", &script_controller::patrolagentscript)
            .field("patrol7", &script_controller::patrol7).field("patrol5", &script_controller::patrol5)
            .field("patrol6", &script_controller::patrol6).field("patrol8", &script_controller::patrol8)
            .field("patrol9", &script_controller::patrol9).field("patrol10", &script_controller::patrol10)
            .method("randomanimation", &script_controller::randomanimation)
            .method("startmove", &script_controller::startmove);
    }
};

}  // namespace game
