#pragma once
// What every bot behaviour copy shares: the references to the bot's parts, the
// two movement modes (agent or body), and the calls the round control and the
// finish line make. Each level family has its own small class on top of this.
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/nav/components.hpp"
#include "engine/physics/components.hpp"
#include "engine/render/components.hpp"

namespace game {

class botsoundmanager;
class targets;

class BotAgentBase : public engine::Component {
public:
    // Parts of the bot, set on the template.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::MeshRenderer> bodyrenderer, glassrenderer, bagrenderer;
    engine::Ref<engine::Animator> melloanimator;
    engine::Ref<engine::GameObject> dusttransform;
    engine::Ref<botsoundmanager> soundmanager;
    engine::Ref<targets> targetscript;

    int levelint = 1;
    float jumpfloat = 10;
    float agentspeedup = 10;     // inside speed zones
    float agentspeeddown = 5;    // inside slow-down zones
    float agentspeedreset = 8;   // after leaving a speed zone
    float gravity = 10;
    float gravityfloat = 0;      // extra downward force: mass x gravity x factor
    float minRemainingDistance = 0.5f;
    int checkpoint = 0;          // checkpoint zone the bot is in

    bool isgrounded = true;
    bool inagent = false;        // agent mode; false while the body flies or tumbles
    bool isstart = false;        // released by the round control
    bool nearplayer = false;     // the player is close: only then the bot asks for sounds
    engine::Vec3 checkPoint;     // respawn position

    // Called before the race by the controller; the draw has no visible effect.
    virtual void randomanimation();
    // Releases the bot: after a short random stagger it runs in agent mode.
    virtual void startmove();
    // Hides the body, glasses and bag (a bot that crossed the line after the quota filled).
    void renderkapat();

    void on_enable() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    template <class R>
    static void reflect(R& r) {
        r.field("rb", &BotAgentBase::rb).field("agent", &BotAgentBase::agent)
            .field("bodyrenderer", &BotAgentBase::bodyrenderer).field("glassrenderer", &BotAgentBase::glassrenderer)
            .field("bagrenderer", &BotAgentBase::bagrenderer).field("melloanimator", &BotAgentBase::melloanimator)
            .field("dusttransform", &BotAgentBase::dusttransform).field("soundmanager", &BotAgentBase::soundmanager)
            .field("levelint", &BotAgentBase::levelint).field("jumpfloat", &BotAgentBase::jumpfloat)
            .field("agentspeedup", &BotAgentBase::agentspeedup).field("agentspeeddown", &BotAgentBase::agentspeeddown)
            .field("agentspeedreset", &BotAgentBase::agentspeedreset).field("gravity", &BotAgentBase::gravity)
            .field("minRemainingDistance", &BotAgentBase::minRemainingDistance)
            .field("checkpoint", &BotAgentBase::checkpoint)
            .method("randomanimation", &BotAgentBase::randomanimation)
            .method("startmove", &BotAgentBase::startmove)
            .method("renderkapat", &BotAgentBase::renderkapat);
    }

    // Whether this copy is the one that drives bots in scene `level`.
    virtual bool serves_level(int level) const = 0;

protected:
    // Once, the first time the behaviour is enabled: the level's own set-up.
    virtual void setup();
    // Agent speed of this copy in its level (0 keeps the template's value).
    virtual float run_speed() const { return 0; }
    // Factor of the extra gravity (mass x gravity x factor).
    virtual float gravity_factor() const { return 0.5f; }
    // Picks the next target. First cut: the far end of the course.
    virtual void setposes();
    // Steers the agent to `target` when the bot is in agent mode on the mesh.
    bool steer_to(engine::Vec3 target);

    engine::Routine waitmove();

private:
    bool set_up_ = false;
};

}  // namespace game
