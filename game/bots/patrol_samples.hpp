#pragma once
// Stand-alone navigation samples: agents that loop over a list of points, one
// that counts its laps on a score board, and the component that rebuilds the
// scene's navigation mesh. No level depends on them.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/nav/components.hpp"
#include "engine/ui/text.hpp"

namespace game {

// Loops over `points`, which code may fill at run time.
class PatrolAgentProcedural : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> points;
    float minRemainingDistance = 0.5f;
    int destinationPoint = 0;
    engine::Ref<engine::NavMeshAgent> agent;

    void AddPoint(engine::GameObject& point);
    void AddPoints(const std::vector<engine::GameObject*>& more);
    int PointCount() const { return int(points.size()); }

    void start() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("points", &PatrolAgentProcedural::points)
            .field("minRemainingDistance", &PatrolAgentProcedural::minRemainingDistance);
    }

private:
    void GotoNextPoint();
};

// Loops over a fixed list and adds a lap to the score board each time it comes round.
class PatrolAgentWithScore : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> points;
    float minRemainingDistance = 0.5f;
    int destinationPoint = 0;
    engine::Ref<engine::NavMeshAgent> agent;

    void start() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("points", &PatrolAgentWithScore::points)
            .field("minRemainingDistance", &PatrolAgentWithScore::minRemainingDistance);
    }

private:
    void GotoNextPoint();
};

// The scene's score board (one per scene, through the scene singleton).
class Score : public engine::Component {
public:
    engine::Ref<engine::Text> scoreText;
    int miniDude = 0, bigDude = 0;

    // Adds to the two counters and rewrites the text.
    void updateScore(int mini, int big);
    // "Mini Dudes: \t{0}\nBig Dudes: \t{1}".
    std::string score_line() const;

    template <class R>
    static void reflect(R& r) {
        r.field("scoreText", &Score::scoreText);
    }
};

// Rebuilds the scene's navigation mesh (one per scene, through the scene singleton).
class LevelBaker : public engine::Component {
public:
    // False when the scene gave no mesh.
    bool BakeLevel();

    template <class R>
    static void reflect(R& r) {
        r.method("BakeLevel", &LevelBaker::bake_by_name);
    }

private:
    void bake_by_name() { BakeLevel(); }
};

}  // namespace game
