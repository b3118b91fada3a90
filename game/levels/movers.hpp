#pragma once
// Obstacles that move by themselves, independent of the runners: the swinging
// pendulum, the ping-pong mover and two spinners.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflect.hpp"

namespace game {

// Swings about its own forward axis: limit x sin(time + random x speed) degrees.
// The period is 2 pi seconds; `speed` only scales the random phase.
class Pendulum : public engine::Component {
public:
    float speed = 1.5f;
    float limit = 75;         // degrees
    bool randomStart = false;
    float random = 0;         // phase, drawn in [0, 1] when randomStart is set
    float angle = 0;

    void awake() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("speed", &Pendulum::speed).field("limit", &Pendulum::limit)
            .field("randomStart", &Pendulum::randomStart);
    }
};

// Shuttles between its start and `maxGoal` (local positions), each way in
// `reachGoalInSeconds`, pausing one frame at each end.
class ObjectMovement : public engine::Component {
public:
    float reachGoalInSeconds = 5;
    engine::Vec3 maxGoal;
    engine::Vec3 originalPosition;
    bool moving = false;

    void on_enable() override;
    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("reachGoalInSeconds", &ObjectMovement::reachGoalInSeconds).field("maxGoal", &ObjectMovement::maxGoal);
    }

private:
    engine::Routine leg(engine::Vec3 end);
    bool set_up_ = false;
};

// Turns every frame by `speed` x frame time degrees about its own axes.
class ObjectRotator : public engine::Component {
public:
    engine::Vec3 speed;

    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("speed", &ObjectRotator::speed);
    }
};

// Turns every frame by `speed` x frame time degrees about its own forward axis.
class cekick_rotator : public engine::Component {
public:
    float speed = 3;

    void update() override;

    template <class R>
    static void reflect(R& r) {
        r.field("speed", &cekick_rotator::speed);
    }
};

}  // namespace game
