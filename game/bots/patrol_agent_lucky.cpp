// PatrolAgent on the lucky-door level: choosing a door of the next wall, passing a
// wall and sharing its open door through `targets`, choosing again on arrival, and
// the throw back from a locked door to a fall-back point in front of the wall.
#include <algorithm>

#include "engine/core/world.hpp"
#include "game/bots/botsoundmanager.hpp"
#include "game/bots/door_flags.hpp"
#include "game/bots/patrol_agent.hpp"
#include "game/bots/script_controller.hpp"
#include "game/bots/targets.hpp"
#include "game/core/tags.hpp"
#include "game/flow/backscript.hpp"
#include "game/flow/mainmanager.hpp"

namespace game {

namespace {
constexpr int door_walls = 7;
}  // namespace

// Tells the bots apart in the trace: they all carry the template's name. The bot's place in the
// round's spawn order (or, with no round manager, among the world's bots) depends only on the
// world, so the same seed traces the same ids however many worlds the process ran before.
uint32_t PatrolAgent::runner_id() const {
    const engine::GameObject* self = &game_object();
    if (const mainmanager* round = world().find_object_of_type<mainmanager>()) {
        const auto& spawned = round->botscripts;
        for (size_t i = 0; i < spawned.size(); ++i)
            if (spawned[i] && &spawned[i]->game_object() == self) return uint32_t(i);
    }
    const std::vector<engine::GameObject*> bots = world().find_all_with_tag(tags::Bot);
    return uint32_t(std::find(bots.begin(), bots.end(), self) - bots.begin());
}

void PatrolAgent::lucky_setup() {
    if (!capscollider) capscollider = get_component<engine::CapsuleCollider>();
    if (capscollider) capscollider->set_material(rubberplayer);
    backgroupscript = world().find_object_of_type<backscript>();
}

// --- choosing a door ---

void PatrolAgent::checkluckypos() {
    world().log("kontrol6");
    if (!targetscript || luckypass < 0 || luckypass > door_walls) return;
    if (targets::Group* group = targetscript->group(luckypass + 1)) GoLuckyPoint(*group);
}

void PatrolAgent::GoLuckyPoint(const Group& group) {
    // An empty group leaves the target as it is.
    if (group.empty()) return;
    engine::Ref<engine::GameObject> pick;
    if (israndom == 0) {
        world().log("şanslı");
        // Beyond the last wall there is no door to draw: the group is indexed with the last wall's.
        const int wall = std::min(luckypass + 1, door_walls);
        const int open = targetscript ? *targetscript->doorint(wall) : 0;
        if (open < 0 || open >= int(group.size())) return;
        pick = group[size_t(open)];
    } else {
        world().log("random");
        pick = group[size_t(world().random().range(0, int(group.size())))];
    }
    points.clear();
    targettrans = pick;
    points.push_back(pick);
    if (inagent && isgrounded) steer_to_door();
    else invoke("bekleground", 0.5f);
    world().log("bitti");
}

void PatrolAgent::bekleground() {
    if (!inagent) {
        invoke("bekleground", 0.2f);
        return;
    }
    steer_to_door();
}

void PatrolAgent::steer_to_door() {
    if (!targettrans || !agent || !agent->enabled() || !agent->is_on_navmesh()) return;
    agent->set_destination(targettrans->transform().position());
    world().log("öncebitti");
}

void PatrolAgent::checkopendoor() {
    points.clear();
    israndom = 0;
    checkluckypos();
}

// The open door with chance 1/6, otherwise any door.
void PatrolAgent::checksurprisedoor() {
    const int draw = world().random().range(0, 6);
    points.clear();
    israndom = draw == 0 ? 0 : 1;
    checkluckypos();
}

// The open door with chance 1/3, otherwise any door.
void PatrolAgent::check_randomdoor() {
    world().log("kontrol5");
    const int draw = world().random().range(0, 6);
    israndom = draw <= 1 ? 0 : 1;
    checkluckypos();
}

// --- passing a wall, arriving at a door ---

void PatrolAgent::pass_door_trigger(engine::Name tag) {
    const int k = door_pass_wall(tag);
    // Only the next wall counts: triggers entered out of order, or again, do nothing.
    if (k == 0 || luckypass != k - 1 || !targetscript) return;
    luckypass = k;
    if (world().trace().enabled())
        world().trace().emit("door_pass", {{"object", game_object().name()}, {"id", runner_id()}, {"wall", k}});
    if (*targetscript->door(k + 1)) {
        checkopendoor();
        return;
    }
    mark_door_known(*targetscript, k, game_object());
    checksurprisedoor();
}

void PatrolAgent::knock_controller() {
    world().log("kontrol4");
    bool* known = targetscript ? targetscript->door(luckypass + 1) : nullptr;
    if (!known) return;
    if (*known) {
        israndom = 0;
        checkluckypos();
    } else {
        check_randomdoor();
    }
}

void PatrolAgent::arrive_at_door() {
    world().log("böylekaldı");
    knock_controller();
    world().log("böylekaldı___knock");
}

// --- locked doors ---

void PatrolAgent::hit_locked_door() {
    if (world().trace().enabled())
        world().trace().emit("door_bounce", {{"object", game_object().name()}, {"id", runner_id()}, {"wall", luckypass + 1}});
    if (inagent) {
        world().log("kontrol0");
        agent_off();
        if (levelint == 2) points.clear();
    }
    botluckywallkick();
}

void PatrolAgent::botluckywallkick() {
    world().log("kontrol1");
    cancel_invoke("beklekalk");
    inbounce = true;
    request_sound(&botsoundmanager::botkicksound, "botkick");
    wallluckykick();
}

// Straight back down the course with a roll; up again after 2 s.
void PatrolAgent::wallluckykick() {
    world().log("kontrol2");
    if (rb) {
        rb->set_constraints(engine::ConstraintsNone);
        rb->set_use_gravity(true);
        rb->set_velocity(engine::Vec3::zero());
        rb->add_force(engine::Vec3(0, 0, -kickforce));
        // A torque of forward x -10000 x kickforce saturates the roll at the body's top angular
        // speed at once. The roll is set to that directly: the physics clamps a spin only after
        // its contact solver, so a torque this size would fling the bot off the course.
        rb->set_angular_velocity(transform().forward() * -rb->max_angular_velocity());
    }
    invoke("bekleluckykick_kalk", 2.0f);
}

void PatrolAgent::bekleluckykick_kalk() {
    world().log("kontrol3");
    if (!agent) return;
    // A thrown bot can come to rest on its head, propped against the door like a ladder, its
    // feet too high above the mesh for the agent to take hold: it would block the doorway for
    // the rest of the round. It is stood up on the mesh under its body first.
    if (!agent->enabled()) stand_on_mesh();
    agent->set_enabled(true);
    // Far off the mesh the bot stays where it lies.
    if (!agent->is_on_navmesh()) return;
    agent->set_velocity(engine::Vec3::zero());
    inagent = true;
    freeze_rotation();
    enyakinbul();
}

void PatrolAgent::enyakinbul() {
    world().log("enyakınnnn");
    const int wall = luckypass + 1;
    if (!backgroupscript || wall > door_walls) return;
    if (const Group* group = backgroupscript->group(wall)) GetClosestbackTarget(*group);
}

void PatrolAgent::GetClosestbackTarget(const Group& group) {
    const int i = target_rules::closest(group, transform().position());
    if (i < 0 || levelint != 2) return;
    points.clear();
    points.push_back(group[size_t(i)]);
    godirectnext();
}

}  // namespace game
