/*
 * Drives agents round a list of points and keeps a lap count. Each agent's start() sends it to the
 * first point, then update() polls for arrival and sends it on, wrapping at the end of the list.
 * The scoring agent also reports a finished lap to the scene's Score, which redraws its text.
 */
#include "game/bots/patrol_samples.hpp"

#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "game/core/singleton.hpp"

namespace game {

namespace {
// Arrived: the agent has its path and is within the radius of its point.
bool arrived(engine::NavMeshAgent* agent, float radius) {
    // A pending path is ruled out first, because the remaining distance does not yet describe the
    // new destination.
    return agent && agent->enabled() && !agent->path_pending() && agent->remaining_distance() < radius;
}
}  // namespace

void PatrolAgentProcedural::AddPoint(engine::GameObject& point) { points.emplace_back(&point); }

void PatrolAgentProcedural::AddPoints(const std::vector<engine::GameObject*>& more) {
    for (auto* p : more)
        if (p) points.emplace_back(p);
}

void PatrolAgentProcedural::start() {
    agent = get_component<engine::NavMeshAgent>();
    // Without auto braking the agent does not slow down at each point of the loop.
    if (agent) agent->set_auto_braking(false);
    GotoNextPoint();
}

void PatrolAgentProcedural::GotoNextPoint() {
    // The empty check also protects the modulo below from a division by zero.
    if (points.empty() || !agent) return;
    // A point whose object is gone sets no destination, but the index still moves on.
    if (points[destinationPoint]) agent->set_destination(points[destinationPoint]->transform().position());
    destinationPoint = (destinationPoint + 1) % int(points.size());
}

void PatrolAgentProcedural::update() {
    if (arrived(agent.get(), minRemainingDistance)) GotoNextPoint();
}

void PatrolAgentWithScore::start() {
    agent = get_component<engine::NavMeshAgent>();
    if (agent) agent->set_auto_braking(false);
    GotoNextPoint();
}

void PatrolAgentWithScore::GotoNextPoint() {
    if (points.empty()) {
        world().log("You must setup at least one destination point");
        // Disabling the component stops the per-frame updates, so the message is not repeated.
        set_enabled(false);
        return;
    }
    if (agent && points[destinationPoint]) agent->set_destination(points[destinationPoint]->transform().position());
    destinationPoint = (destinationPoint + 1) % int(points.size());
}

void PatrolAgentWithScore::update() {
    if (!arrived(agent.get(), minRemainingDistance)) return;
    // The index already names the point after the one just reached. With three points, it is 0
    // only on arrival at the third, so the lap must be tested before GotoNextPoint moves it.
    if (destinationPoint == 0) {
        // Back at the end of the list: one lap.
        const std::string& n = game_object().name();
        Score* score = Singleton<Score>::Instance(world());
        // "Big" is tested first, so a name holding both words counts as big.
        if (n.find("Big") != std::string::npos) score->updateScore(0, 1);
        else if (n.find("Mini") != std::string::npos) score->updateScore(1, 0);
    }
    GotoNextPoint();
}

void Score::updateScore(int mini, int big) {
    miniDude += mini;
    bigDude += big;
    if (scoreText) scoreText->set_text(score_line());
}

std::string Score::score_line() const {
    return "Mini Dudes: \t" + std::to_string(miniDude) + "\nBig Dudes: \t" + std::to_string(bigDude);
}

bool LevelBaker::BakeLevel() { return engine::navigation::rebuild(world()); }

ENGINE_COMPONENT(PatrolAgentProcedural)
ENGINE_COMPONENT(PatrolAgentWithScore)
ENGINE_COMPONENT(Score)
ENGINE_COMPONENT(LevelBaker)

}  // namespace game
