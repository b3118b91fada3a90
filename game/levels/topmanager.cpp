/*
 * A table row chosen by level drives a self-renewing chain of ball launches. start() schedules the
 * row's starter by name, the starter goes through begin() into the SpawnBalls routine, and that
 * routine launches, waits and starts its successor. The list sizes are cached in start(), which
 * must run before any launch, as launch() treats a size of zero as an empty list.
 */
#include "game/levels/topmanager.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/world.hpp"
#include "engine/physics/components.hpp"

namespace game {

namespace {
// Values follow the field order of LaunchRule: level 4 first launches after 5 s, then every 2 to
// 2.5 s. The start names must match the methods registered in reflect(), because invoke() gets
// them as text. The table has static storage, so the references held by a waiting SpawnBalls stay
// valid.
constexpr topmanager::LaunchRule launch_rules[] = {
    {3, "starttop3", "SpawnBalls3", 2, 1.5f, 1.5f, 2.0f, 1.5f, -1.5f, false, 1.0f},
    {4, "starttop4", "SpawnBalls4", 5, 2.0f, 2.5f, 1.7f, 1.0f, -1.5f, true, 2.1f},
    {8, "starttop8", "SpawnBalls8", 7, 2.0f, 2.5f, 2.5f, 1.2f, 1.2f, true, 2.1f},
};
constexpr float kEffectLife = 2;

// A uniformly random orientation from three uniform draws.
engine::Quat random_rotation(engine::Random& r) {
    // The squares of a and b add up to 1, so the four parts already form a unit quaternion: u1 =
    // 0.25 gives a = 0.866 and b = 0.5. The square roots are what keep the distribution even;
    // using u1 directly would favour some orientations.
    const float u1 = r.range(0.0f, 1.0f), u2 = r.range(0.0f, 1.0f), u3 = r.range(0.0f, 1.0f);
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1), tau = 2 * std::numbers::pi_v<float>;
    return engine::Quat(a * std::sin(tau * u2), a * std::cos(tau * u2), b * std::sin(tau * u3), b * std::cos(tau * u3))
        .normalized();
}
}  // namespace

const topmanager::LaunchRule* topmanager::rule_for(int level) {
    for (const LaunchRule& r : launch_rules)
        if (r.level == level) return &r;
    return nullptr;
}

void topmanager::start() {
    // launch() draws its indices from these cached sizes, so the lists must not shrink after this
    // point, and entries added later are not drawn.
    ball_size = int(BallPrefab.size());
    location_size = int(BallPoints.size());
    particle_size = int(topparticle.size());
    // A level without a rule schedules nothing, which leaves the launcher idle.
    if (const LaunchRule* rule = rule_for(levelint)) invoke(rule->start, rule->first_launch);
}

void topmanager::update() {
    // Per frame, not per second: the propeller's speed follows the frame rate.
    if (levelint == 8 && pervane) pervane->transform().rotate({0, 0, -pervanerot});
}

void topmanager::begin(int level) {
    if (const LaunchRule* rule = rule_for(level)) start_routine(rule->routine, SpawnBalls(*rule));
}

void topmanager::starttop3() { begin(3); }
void topmanager::starttop4() { begin(4); }
void topmanager::starttop8() { begin(8); }

void topmanager::stop_launching() {
    // Both calls are needed: the first ends a SpawnBalls that is waiting for its next launch, the
    // second drops a starter that has not fired yet.
    stop_all_routines();
    cancel_invoke();
}

engine::Routine topmanager::SpawnBalls(const LaunchRule& rule) {
    // The launch comes before the wait, so the first ball appears as soon as the chain starts.
    // Level 3 has equal interval bounds and keeps a steady 1.5 s beat.
    launch(rule);
    co_await engine::wait(world().random().range(rule.interval_min, rule.interval_max));
    // A fresh copy makes the next launch; this one ends, so one chain runs at a time.
    start_routine(rule.routine, SpawnBalls(rule));
}

void topmanager::launch(const LaunchRule& rule) {
    engine::Random& random = world().random();
    // -1 marks an empty list. A ball and a point are required, while a missing effect (b) only
    // skips the effect.
    const int a = ball_size > 0 ? random.range(0, ball_size) : -1;
    const int b = particle_size > 0 ? random.range(0, particle_size) : -1;
    const int c = location_size > 0 ? random.range(0, location_size) : -1;
    // Leaving here skips this throw only; SpawnBalls still waits and tries again with new draws.
    if (a < 0 || c < 0 || !BallPoints[size_t(c)]) return;

    const engine::Ref<engine::GameObject>* effect_at[] = {&particle1, &particle2, &particle3, &particle4};
    const engine::Ref<engine::Animation>* anim_of[] = {&top1anim, &top2anim, &top3anim, &top4anim};
    // The effect and animation arrays cover points 0 to 3; higher points launch without either,
    // and indexing them here would run past the arrays.
    if (c < 4) {
        if (engine::GameObject* at = effect_at[c]->get(); at && b >= 0) {
            newparticle = world().instantiate(topparticle[size_t(b)], at->transform().position(),
                                              at->transform().rotation());
            if (newparticle) {
                newparticle->transform().set_local_scale(engine::Vec3::one() * rule.effect_scale);
                world().destroy(newparticle.get(), kEffectLife);
            }
        }
        if (engine::Animation* anim = anim_of[c]->get()) anim->play();
    }

    engine::Transform& point = BallPoints[size_t(c)]->transform();
    engine::GameObject* ball = world().instantiate(BallPrefab[size_t(a)], point.position(), point.rotation());
    Spawned = ball;
    if (!ball) return;
    // Multiplies the scale the ball came with, whereas the effect above gets an absolute scale.
    ball->transform().set_local_scale(ball->transform().local_scale() * rule.ball_scale);
    if (auto* body = ball->get_component<engine::Rigidbody>()) {
        // Both pushes use the ball's own axes and grow with forcefloat: at 100, level 3 gives 150
        // up and a torque of -150.
        body->add_relative_force({0, rule.up_force * forcefloat, 0});
        body->add_relative_torque({0, 0, rule.torque * forcefloat});
    }
    // Comes last, so the pushes above are issued while the ball still has the launch point's
    // rotation.
    if (rule.random_orientation) ball->transform().set_rotation(random_rotation(random));
}

ENGINE_COMPONENT(topmanager)

}  // namespace game
