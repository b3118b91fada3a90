#pragma once
// The ball launcher of levels 3, 4 and 8: a few seconds after the level loads it
// throws a random ball from a random launch point, then the next one after the
// level's interval, until the level is left. Level 8 also turns its propeller.
#include <vector>

#include "engine/anim/components.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/reflect.hpp"

namespace game {

class topmanager : public engine::Component {
public:
    int levelint = 1;                                      // 3, 4 and 8 launch; others do nothing
    std::vector<engine::Prefab> BallPrefab;
    std::vector<engine::Ref<engine::GameObject>> BallPoints;  // launch points
    std::vector<engine::Prefab> topparticle;               // launch effects
    engine::Ref<engine::GameObject> particle1, particle2, particle3, particle4;  // effects of points 0..3
    engine::Ref<engine::Animation> top1anim, top2anim, top3anim, top4anim;      // animations of points 0..3
    float forcefloat = 0;                                  // launch strength
    engine::Ref<engine::GameObject> pervane;               // level 8's propeller
    float pervanerot = 0;                                  // its turn per frame, degrees
    int ball_size = 0, location_size = 0, particle_size = 0;
    engine::Ref<engine::GameObject> Spawned, newparticle;  // the last ball and effect
    float spawnTime = 10;

    void start() override;
    void update() override;
    void starttop3();
    void starttop4();
    void starttop8();
    // Stops the launch chain for good (the level-8 end zone), also before its delayed start.
    void stop_launching();

    template <class R>
    static void reflect(R& r) {
        r.field("levelint", &topmanager::levelint).field("BallPrefab", &topmanager::BallPrefab)
            .field("BallPoints", &topmanager::BallPoints).field("topparticle", &topmanager::topparticle)
            .field("particle1", &topmanager::particle1).field("particle2", &topmanager::particle2)
            .field("particle3", &topmanager::particle3).field("particle4", &topmanager::particle4)
            .field("top1anim", &topmanager::top1anim).field("top2anim", &topmanager::top2anim)
            .field("top3anim", &topmanager::top3anim).field("top4anim", &topmanager::top4anim)
            .field("forcefloat", &topmanager::forcefloat).field("pervane", &topmanager::pervane)
            .field("pervanerot", &topmanager::pervanerot).field("spawnTime", &topmanager::spawnTime)
            .method("starttop3", &topmanager::starttop3).method("starttop4", &topmanager::starttop4)
            .method("starttop8", &topmanager::starttop8);
    }

    // How one level launches.
    struct LaunchRule {
        int level;
        const char* start;        // the delayed start by name
        const char* routine;
        float first_launch;       // seconds after load
        float interval_min, interval_max;
        float ball_scale;         // multiplies the template's scale
        float up_force;           // x forcefloat, along the ball's own up axis
        float torque;             // x forcefloat, about the ball's own forward axis
        bool random_orientation;
        float effect_scale;
    };
    // The rule of `level`, or null when it does not launch.
    static const LaunchRule* rule_for(int level);

private:
    engine::Routine SpawnBalls(const LaunchRule& rule);
    void launch(const LaunchRule& rule);
    void begin(int level);
};

}  // namespace game
