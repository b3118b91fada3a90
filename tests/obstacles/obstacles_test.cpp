// The obstacles that act on runners: the sweeper's turn and its camera volumes,
// the kicks of sweepers, propellers and level-6 bouncers, the side bumper, the
// bomb and the side pusher of "Car" bodies.
#include <gmock/gmock.h>

#include "engine/anim/components.hpp"
#include "game/bots/patrol_agents.hpp"
#include "game/core/tags.hpp"
#include "game/levels/bomber.hpp"
#include "game/levels/jump_bounce.hpp"
#include "game/levels/killzone.hpp"
#include "game/levels/savepos.hpp"
#include "game/levels/sweepers.hpp"
#include "tests/obstacles/obstacle_fixture.hpp"

using namespace obstacles_test;
using game::CharacterControls;
using engine::Vec3;

namespace {

// Helpers for runners, bots and hand-built obstacles. Tests call stage() first, since runner()
// needs its floor to stand on. Most hits are made by passing touch() to a handler, so no real
// contact has to be arranged.
class ObstacleTest : public StageTest {
protected:
    // Returns a released player that already stands on the floor, so later speed changes come from
    // the obstacle and not from the drop at spawn.
    CharacterControls* runner(int level = 1, Vec3 at = {0, 0.3f, 0}) {
        auto* c = spawn(at, level);
        settle(c);
        return c;
    }
    // A bare bot: tag, body and the bot copies obstacles talk to.
    engine::GameObject* bot(const std::string& name, Vec3 at) {
        engine::GameObject* o = world().create_object(name);
        o->set_tag(game::tags::Bot);
        o->transform().set_position(at);
        auto* body = o->add_component<engine::Rigidbody>();
        body->set_mass(60);
        // Keeps the capsule upright, as nothing else balances this body.
        body->set_constraints(engine::FreezeRotation);
        o->add_component<engine::CapsuleCollider>();
        // One bot carries all five agent types, because an obstacle looks for the one that belongs
        // to its level; at level 6 a bouncer picks PatrolAgent6.
        for (game::BotAgentBase* copy : std::initializer_list<game::BotAgentBase*>{
                 o->add_component<game::PatrolAgent>(), o->add_component<game::PatrolAgent5>(),
                 o->add_component<game::PatrolAgent6>(), o->add_component<game::PatrolAgent7>(),
                 o->add_component<game::PatrolAgent8>()}) {
            // Wired by hand, since the object is built in code and not from a template.
            copy->rb = body;
            // The copies are disabled but still take the calls obstacles make on them, which is
            // what bot_calls() reads.
            copy->set_enabled(false);
        }
        return o;
    }
    // The bot calls obstacles made, in order.
    std::vector<std::string> bot_calls() const {
        // Taken from the world's event log, so the order is the order in which the calls were
        // logged.
        std::vector<std::string> out;
        for (auto& e : events("bot_call")) out.push_back(e["call"].get<std::string>());
        return out;
    }
    // A Bounce built in code at the origin, facing +z (its right axis is +x).
    game::Bounce* bouncer(int level, bool propeller, bool counterclock) {
        engine::GameObject* o = world().create_object("bouncer");
        // Far below the floor, so the bouncer touches nobody by itself and reacts only when a test
        // calls its handler.
        o->transform().set_position({0, -40, 0});
        auto* b = o->add_component<game::Bounce>();
        b->levelint = level;
        b->bouncepervane = propeller;
        b->pervane_counterclock = counterclock;
        b->force = 3000;
        return b;
    }
};

// --- Bounce: which reaction for which mode ---

struct BounceCase {
    const char* name;
    // Used three times: as the stage's build index, as the player's level and as the bouncer's
    // level, which have to agree.
    int level;
    // Copied to bouncepervane and pervane_counterclock.
    bool propeller, counterclock;
    const char* player_recovery;   // the recovery the player's reaction schedules, "" for none
    float push_sign;               // x direction of a propeller's push (0: not a propeller)
    const char* bot_call;          // "" for none
};

class BounceModes : public ObstacleTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceModes, KickTheRunnerTheirOwnWay) {
    const BounceCase& k = GetParam();
    stage(json::array(), k.level);
    auto* c = runner(k.level);
    // Ten units to the side, so the bot and the player do not push each other.
    engine::GameObject* b = bot("bot", {10, 0.3f, 0});
    game::Bounce* bounce = bouncer(k.level, k.propeller, k.counterclock);
    bounce->on_collision_enter(touch(c->game_object()));
    bounce->on_collision_enter(touch(*b));

    const std::string recovery = k.player_recovery;
    // A case without a recovery expects no reaction at all, so the flag must stay false.
    EXPECT_EQ(c->inbounce, !recovery.empty());
    // Both recoveries are checked, so the expected one must be scheduled and the other must not;
    // with an empty name neither may be.
    for (const char* call : {"beklekalk", "beklekickkalk"})
        EXPECT_EQ(c->is_invoking(engine::Name(call)), recovery == call) << call;
    // The first character is zero for an empty string, which stands for no bot call.
    if (k.bot_call[0]) {
        EXPECT_THAT(bot_calls(), ::testing::ElementsAre(k.bot_call));
    } else {
        EXPECT_THAT(bot_calls(), ::testing::IsEmpty());
    }
    if (k.level == 6 && !k.propeller) {
        EXPECT_EQ(bounce->bouncegame.get(), b->get_component<game::PatrolAgent6>()) << "remembers the bot";
    }
    if (k.push_sign != 0) {
        // The push reaches the velocity only when physics steps, so the check waits two frames.
        ASSERT_TRUE(frames(2));
        // Multiplying by the sign lets one test serve both directions: a speed of -7 with sign -1
        // gives 7, which passes, while a push the wrong way turns negative.
        EXPECT_GT(c->rb->velocity().x * k.push_sign, 3.0f) << "7 x force along the propeller's push";
    }
}

// At level 6 the propeller flag switches every reaction off, whichever way it turns. At level 1
// the turn decides the push: +x for counterclockwise, -x for clockwise.
INSTANTIATE_TEST_SUITE_P(
    Modes, BounceModes,
    ::testing::Values(BounceCase{"Level6Bouncer", 6, false, false, "beklekickkalk", 0, "rotkick"},
                      BounceCase{"Level6PropellerNeverReacts", 6, true, false, "", 0, ""},
                      BounceCase{"Level6CounterPropellerNeverReacts", 6, true, true, "", 0, ""},
                      BounceCase{"Sweeper", 1, false, false, "beklekalk", 0, "rotkick"},
                      BounceCase{"PropellerCounterClockwise", 1, true, true, "beklekalk", 1, "pervanekick"},
                      BounceCase{"PropellerClockwise", 1, true, false, "beklekalk", -1, "pervanekick"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, BounceIgnoresAnythingButRunners) {
    stage();
    game::Bounce* bounce = bouncer(1, false, false);
    // Has a collider but neither a player's nor a bot's tag, so the handler must leave it alone.
    engine::GameObject* crate = zone("Car", {0, 3, 20});
    bounce->on_collision_enter(touch(*crate));
    EXPECT_THAT(bot_calls(), ::testing::IsEmpty());
}

// --- a real sweeper ---

TEST_F(ObstacleTest, SweeperTurnsAboutTheVerticalOnlyWhileStartedAndInView) {
    stage();
    // The pitch of -90 degrees points the object's forward axis at the sky, so a turn about that
    // axis sweeps the arm level with the floor.
    engine::GameObject* s = place("prefabs/obstacles/sweeper", {0, 1.3f, 40}, engine::Quat::euler(-90, 0, 0));
    auto* rot = s->get_component<game::Rotator>();
    ASSERT_NE(rot, nullptr);
    ASSERT_TRUE(frames(2));
    EXPECT_NEAR(engine::dot(s->transform().forward(), Vec3::up()), 1.0f, 1e-4f) << "it turns about world up";
    // The up axis lies flat after that pitch, so its direction shows how far the sweeper has
    // turned.
    const Vec3 arm0 = s->transform().up();
    ASSERT_TRUE(run(0.5f));
    EXPECT_LT(engine::angle(arm0, s->transform().up()), 0.01f) << "still until the round starts it";

    // Camera volumes act only once started: a "camback" reaching it before then is ignored.
    engine::GameObject* back = zone("camback", {0, 1.3f, 40}, {2, 2, 2});
    ASSERT_TRUE(frames(2));
    EXPECT_TRUE(rot->isvisible);
    // Removed before the start, so that the next "camback" zone makes a fresh entry instead of an
    // overlap that was already there.
    world().destroy(back);
    rot->isrotate = true;
    ASSERT_TRUE(run(1.0f));
    // The measured angle has no sign, so the speed is compared without its own. This works while a
    // second's turn stays below 180 degrees.
    EXPECT_NEAR(engine::angle(arm0, s->transform().up()), std::abs(rot->rotfloat), 3.0f) << "rotfloat per second";

    zone("camback", {0, 1.3f, 40}, {2, 2, 2});
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(rot->isvisible);
    const Vec3 stopped = s->transform().up();
    ASSERT_TRUE(run(0.5f));
    EXPECT_LT(engine::angle(stopped, s->transform().up()), 0.01f);
    // The "camback" zone is still in place; entering "camfront" is enough to set the sweeper going
    // again.
    zone("camfront", {0, 1.3f, 40}, {2, 2, 2});
    ASSERT_TRUE(run(0.5f));
    EXPECT_TRUE(rot->isvisible);
    // More than 20 degrees in half a second requires a speed above 40 degrees per second.
    EXPECT_GT(engine::angle(stopped, s->transform().up()), 20.0f);
}

TEST_F(ObstacleTest, TurningSweeperKnocksARunnerDown) {
    stage();
    engine::GameObject* s = place("prefabs/obstacles/sweeper", {0, 1.3f, 40}, engine::Quat::euler(-90, 0, 0));
    // Placed 6 units to the side of the pivot at the same z, where the arm passes during its turn.
    auto* c = runner(1, {-6, 0.3f, 40});
    s->get_component<game::Rotator>()->isrotate = true;
    bool hit = false;
    // Remembers a hit from any step, since the flag may be cleared again by the recovery before
    // the two seconds are over.
    probe->on_step = [&] { hit = hit || c->inbounce; };
    ASSERT_TRUE(run(2.0f));
    // The callback refers to local variables, so it is taken off before they go out of scope.
    probe->on_step = nullptr;
    EXPECT_TRUE(hit);
}

// --- side bumper ---

TEST_F(ObstacleTest, BumperOnTheCentreLineStillPlaysTheReactions) {
    stage();
    engine::GameObject* holder = world().create_object("Bumpers");
    holder->transform().set_position({0, 0, 60});
    // The position is local to the holder, so x = 0 puts the bumper exactly on the centre line
    // from which the push is worked out.
    engine::GameObject* bumper = place("prefabs/obstacles/side_bumper", {0, 1.5f, 0}, engine::Quat::identity(), holder);
    auto* jb = bumper->get_component<game::jump_bounce>();
    auto* c = runner(1);
    engine::GameObject* b = bot("bot", {10, 0.3f, 0});
    jb->on_collision_enter(touch(c->game_object()));
    jb->on_collision_enter(touch(*b));
    EXPECT_TRUE(c->kicksound->is_playing());
    EXPECT_FALSE(c->canMove) << "the push runs, with zero strength";
    // The strength comes from the bumper's distance to the centre, zero here, yet sound, recovery
    // and freed constraints must still follow.
    EXPECT_FLOAT_EQ(c->pushForce, 0);
    EXPECT_TRUE(c->is_invoking(engine::Name("beklekalk")));
    EXPECT_EQ(c->rb->constraints(), engine::ConstraintsNone);
    // The bot gets two calls, and their order matters to this check.
    EXPECT_THAT(bot_calls(), ::testing::ElementsAre("HitBotforjump", "kick"));
}

TEST_F(ObstacleTest, BumpersPushTowardTheCentreHarderFartherOut) {
    stage();
    engine::GameObject* holder = world().create_object("Bumpers");
    holder->transform().set_position({0, 0, 60});
    std::vector<float> pushes;
    for (float x : {-8.0f, -4.0f, 4.0f, 8.0f}) {
        auto* jb = place("prefabs/obstacles/side_bumper", {x, 1.5f, 0}, engine::Quat::identity(), holder)
                       ->get_component<game::jump_bounce>();
        // A new player for each bumper keeps one push from leaking into the next; three times the
        // bumper's x also keeps the players apart.
        auto* c = runner(1, {x * 3, 0.3f, 0});
        jb->on_collision_enter(touch(c->game_object()));
        // Direction and strength as one signed number: positive pushes to +x, so bumpers on the
        // left must give plus and those on the right minus.
        pushes.push_back(c->pushDir.x * c->pushForce);
    }
    ASSERT_EQ(pushes.size(), 4u);
    // The bumper at -8 pushes harder than the one at -4, and the right side mirrors this with the
    // order reversed.
    EXPECT_GT(pushes[0], pushes[1]);
    EXPECT_GT(pushes[1], 0);
    EXPECT_LT(pushes[2], 0);
    EXPECT_GT(pushes[2], pushes[3]);
    EXPECT_NEAR(pushes[0], -pushes[3], 1e-4f);
}

// --- the bomb ---

class BombTest : public ObstacleTest {
protected:
    // Must run before put() and throws_during(), which use the player it creates. That player
    // starts 20 units from the bomb, outside its zone.
    void arm() {
        stage(json::array(), 7);
        bomb = place("prefabs/obstacles/bomb", {0, 0, 80});
        ASSERT_NE(bomb, nullptr);
        b = bomb->get_component<game::bomber>();
        c = runner(7, {20, 0.3f, 80});
    }
    void put(Vec3 at) {
        c->transform().set_position(at);
        // Drops the speed from before the move, so it neither carries the player out of the zone
        // nor counts as a throw.
        c->rb->set_velocity({});
        // Gives the trigger time to report the entry or exit before the lists are read.
        ASSERT_TRUE(frames(2));
    }
    // Steps in which the body's upward speed jumped, over `seconds`.
    int throws_during(float seconds) {
        int n = 0;
        // Starts from the present speed, so only changes from now on can count.
        float last = c->rb->velocity().y;
        probe->on_step = [&] {
            const float vy = c->rb->velocity().y;
            // Compares neighbouring steps: going from 0 to 5 counts once, and the slow loss to
            // gravity afterwards adds nothing.
            if (vy - last > 3) ++n;
            last = vy;
        };
        EXPECT_TRUE(run(seconds));
        probe->on_step = nullptr;
        return n;
    }
    engine::GameObject* bomb = nullptr;
    game::bomber* b = nullptr;
    CharacterControls* c = nullptr;
    // Distances are from the bomb at x = 0, z = 80: 2.5 units is within its zone and 20 is beyond
    // it.
    const Vec3 inside{2.5f, 0.3f, 80}, outside{20, 0.3f, 80};
};

TEST_F(BombTest, RunnerWhoLeftBeforeTheBlastIsNotThrown) {
    arm();
    put(inside);
    // The first entry starts the countdown and its animation.
    EXPECT_TRUE(b->inanimation);
    EXPECT_TRUE(b->timeranimator->get_bool(engine::Name("bombin")));
    ASSERT_TRUE(run(1.0f));
    put(outside);
    EXPECT_TRUE(b->playerTriggerList.empty());
    // Watches until about 3.5 s after the entry, by which time the countdown has run out.
    EXPECT_EQ(throws_during(2.5f), 0);
    EXPECT_TRUE(b->bombkontrol) << "the timer ran out with the zone empty";
    EXPECT_FALSE(c->inbounce);
    EXPECT_FALSE(b->inanimation);
}

TEST_F(BombTest, RunnerWhoStaysIsThrownOnceEvenAfterEnteringTwice) {
    arm();
    put(inside);
    ASSERT_TRUE(run(0.5f));
    // Leaves and comes back during the countdown, which must neither list the player twice nor
    // cause a second throw.
    put(outside);
    ASSERT_TRUE(run(0.3f));
    put(inside);
    EXPECT_EQ(b->playerTriggerList.size(), 1u);
    // The watch ends about 3.4 s after the first entry, and the blast has to fall inside it.
    EXPECT_EQ(throws_during(2.6f), 1);
    EXPECT_TRUE(c->inbounce);
    EXPECT_TRUE(c->is_invoking(engine::Name("beklekalk")));
    EXPECT_FALSE(b->inanimation);
    EXPECT_FALSE(b->timeranimator->get_bool(engine::Name("bombin")));
}

TEST_F(BombTest, BotsGoFirstOnePerFrame) {
    arm();
    // Both bots are created within 2 units of the bomb, so they are listed by the time put() has
    // brought the player in.
    engine::GameObject* b1 = bot("bot1", {-2, 0.3f, 80});
    engine::GameObject* b2 = bot("bot2", {0, 0.3f, 82});
    put(inside);
    ASSERT_EQ(b->botTriggerList.size(), 2u);
    ASSERT_TRUE(run(3.5f));
    // One call for each listed bot, with no bot hit twice.
    EXPECT_THAT(bot_calls(), ::testing::ElementsAre("bombkontrol", "bombkontrol"));
    for (auto* o : {b1, b2}) EXPECT_GT(o->get_component<engine::Rigidbody>()->velocity().length(), 1.0f) << o->name();
    EXPECT_TRUE(c->inbounce);
}

// --- side pusher of "Car" bodies ---

TEST_F(ObstacleTest, SidePusherPushesCarsAlongItsLeftAndTurnsThem) {
    stage();
    engine::GameObject* pusher = world().create_object("pusher");
    pusher->transform().set_position({0, -40, 0});
    auto* b2 = pusher->add_component<game::Bounce2>();
    b2->force = 200;
    engine::GameObject* car = world().create_object("car");
    car->set_tag(game::tags::Car);
    // High up and without gravity, so any speed the car has afterwards comes from the pusher.
    car->transform().set_position({0, 20, 30});
    auto* body = car->add_component<engine::Rigidbody>();
    body->set_use_gravity(false);
    car->add_component<engine::BoxCollider>();
    // The same kind of body but without the tag, as the counterexample.
    engine::GameObject* crate = world().create_object("crate");
    crate->transform().set_position({10, 20, 30});
    auto* other = crate->add_component<engine::Rigidbody>();
    other->set_use_gravity(false);
    crate->add_component<engine::BoxCollider>();
    ASSERT_TRUE(frames(1));
    b2->on_collision_enter(touch(*car));
    b2->on_collision_enter(touch(*crate));
    ASSERT_TRUE(frames(2));
    // One physics step of the force: 200 * 0.02 = 4, towards -x, the pusher's left. The second
    // frame adds no further push.
    EXPECT_NEAR(body->velocity().x, -200 * kStep, 1e-3f);
    EXPECT_GT(body->angular_velocity().y, 0.1f);
    EXPECT_EQ(other->velocity(), Vec3());
}

// --- kill zones and checkpoint triggers (the respawn pair) ---

class RespawnTest : public ObstacleTest, public ::testing::WithParamInterface<int> {
protected:
    // A trigger volume with `type` at z 100, and a player and a bot well outside it.
    void arrange(const std::string& type, int level) {
        json fields = {{"type", type}, {"levelint", level}};
        // Only the checkpoint volume has points to hand out; they are given as scene paths, so the
        // "Respawn" object is loaded in the same scene.
        if (type == "SavePos") fields["checkposints"] = {"Respawn/a", "Respawn/b"};
        json zone_object = {{"name", "Volume"}, {"position", {0, 2, 100}}, {"scale", {30, 4, 6}},
                            {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, fields})}};
        json points = {{"name", "Respawn"},
                       {"children", json::array({{{"name", "a"}, {"position", {-3, 0.3f, 140}}},
                                                 {{"name", "b"}, {"position", {3, 0.3f, 140}}}})}};
        stage(json::array({zone_object, points}), level);
        c = runner(level, {-5, 0.3f, 20});
        b = bot("bot", {5, 0.3f, 20});
        // Known checkpoints at z 20 make a return easy to tell, as the volume is at z 100 and the
        // new points are at z 140.
        c->checkPoint = {-5, 0.3f, 20};
        // Every agent copy gets the checkpoint, because the level decides which one is used.
        for (auto* copy : b->get_components<game::BotAgentBase>()) copy->checkPoint = {5, 0.3f, 20};
    }
    // Sends both runners into the volume and lets the reports arrive.
    void enter() {
        c->transform().set_position({-5, 0.3f, 100});
        b->transform().set_position({5, 0.3f, 100});
        ASSERT_TRUE(frames(2));
    }
    // 50 lies between the old checkpoint at z 20 and the volume at z 100.
    bool bot_sent_back() const { return b->transform().position().z < 50; }
    bool player_sent_back() const { return c->transform().position().z < 50; }
    CharacterControls* c = nullptr;
    engine::GameObject* b = nullptr;
};

TEST_P(RespawnTest, KillZoneSendsTheLevelsRunnersBack) {
    const int level = GetParam();
    arrange("KillZone", level);
    enter();
    EXPECT_TRUE(player_sent_back()) << "the player goes back in every level";
    // Level 0 is left out for bots as well, while the player check above holds for every level in
    // the list.
    EXPECT_EQ(bot_sent_back(), level >= 1 && level <= 8) << "bots of levels 9 and 10 are left alone";
}

TEST_P(RespawnTest, CheckpointGivesEachRunnerOneOfItsPoints) {
    const int level = GetParam();
    arrange("SavePos", level);
    enter();
    // Accepts either point, as both have z 140 and differ only in the sign of x, 3 or -3. Which
    // one a runner gets is left open.
    auto at_a_point = [](Vec3 p) { return std::abs(p.z - 140) < 1e-4f && std::abs(std::abs(p.x) - 3) < 1e-4f; };
    EXPECT_EQ(at_a_point(c->checkPoint), level >= 1 && level <= 8) << "only the race levels 1 to 8 save";
    bool bot_saved = false;
    // One changed copy is enough, since a level writes to its own agent type and may leave the
    // others as they were.
    for (auto* copy : b->get_components<game::BotAgentBase>()) bot_saved = bot_saved || at_a_point(copy->checkPoint);
    EXPECT_EQ(bot_saved, level >= 1 && level <= 8);
}

// Covers both edges of the range 1 to 8, the values just outside it, two from the middle and level
// 10.
INSTANTIATE_TEST_SUITE_P(Levels, RespawnTest, ::testing::Values(0, 1, 4, 5, 8, 9, 10));

TEST_F(ObstacleTest, KillZoneRemovesBalls) {
    json kz = {{"name", "Pit"}, {"position", {0, -6, 40}}, {"scale", {30, 4, 30}},
               {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "KillZone"}}})}};
    stage(json::array({kz}));
    // Created inside the pit, so no fall has to be waited for; the Ref turns false when the ball
    // is destroyed.
    engine::Ref<engine::GameObject> ball =
        world().instantiate(world().prefab("prefabs/balls/ball_red"), Vec3(0, -6, 40), engine::Quat::identity());
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(ball);
}

}  // namespace
