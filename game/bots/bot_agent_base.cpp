#include "game/bots/bot_agent_base.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/bots/targets.hpp"
#include "game/core/tags.hpp"
#include "game/flow/finishcontrol.hpp"

namespace game {

void BotAgentBase::on_enable() {
    if (set_up_) return;
    set_up_ = true;
    setup();
}

void BotAgentBase::setup() {
    inagent = false;
    checkPoint = transform().position();
    if (!rb) rb = get_component<engine::Rigidbody>();
    if (!agent) agent = get_component<engine::NavMeshAgent>();
    if (rb) {
        rb->set_use_gravity(true);
        rb->set_constraints(engine::FreezeRotation);
        gravityfloat = rb->mass() * gravity * gravity_factor();
    }
    targetscript = world().find_object_of_type<targets>();
    if (agent) {
        agent->set_auto_braking(false);
        if (float s = run_speed(); s > 0) agent->set_speed(s);
    }
}

void BotAgentBase::randomanimation() { (void)world().random().range(0, 12); }

void BotAgentBase::startmove() { start_routine("waitmove", waitmove()); }

engine::Routine BotAgentBase::waitmove() {
    co_await engine::wait(world().random().range(0.0f, 0.2f));
    if (rb) rb->set_use_gravity(true);
    inagent = true;
    isstart = true;
    if (agent) agent->set_enabled(true);
    setposes();
}

void BotAgentBase::renderkapat() {
    for (auto* r : {bodyrenderer.get(), glassrenderer.get(), bagrenderer.get()})
        if (r) r->set_enabled(false);
}

// First cut of the race: head for the ground past the finish line. The zone
// targets of the checkpoint triggers replace this when the course gets them.
void BotAgentBase::setposes() {
    engine::Vec3 goal = transform().position() + engine::Vec3(0, 0, 400);
    if (auto* g = world().find_with_tag(tags::finishground)) goal = g->transform().position();
    else if (auto* f = world().find_object_of_type<finishcontrol>()) goal = f->transform().position();
    steer_to(goal);
}

bool BotAgentBase::steer_to(engine::Vec3 target) {
    if (!inagent || !agent || !agent->enabled() || !agent->is_on_navmesh()) return false;
    return agent->set_destination(target);
}

void BotAgentBase::update() {
    // Only the change reaches the animator: a set restarts the run clip and writes a trace line.
    static const engine::Name run("run");
    if (isstart && agent && agent->enabled() && agent->velocity().length() > 0.01f && melloanimator &&
        !melloanimator->get_bool(run))
        melloanimator->set_bool(run, true);
}

void BotAgentBase::on_trigger_enter(engine::Collider& other) {
    const engine::GameObject& o = other.game_object();
    if (o.compare_tag(tags::finishground)) {
        // The bot stops steering for good; its body keeps its physics.
        if (agent) agent->set_enabled(false);
        inagent = false;
        set_enabled(false);
    } else if (o.compare_tag(tags::Player)) {
        nearplayer = true;
    }
}

void BotAgentBase::on_trigger_exit(engine::Collider& other) {
    if (other.game_object().compare_tag(tags::Player)) nearplayer = false;
}

}  // namespace game
