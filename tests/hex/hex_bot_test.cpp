// The hex-floor bot: hole decisions, the trapped bot's dead turn and jump, the
// stall watch; and the results-scene copy's slide loops.
#include <cmath>
#include <set>

#include "engine/core/reflect.hpp"
#include "game/bots/script_controller.hpp"
#include "game/player/playermovement9.hpp"
#include "tests/hex/hex_fixture.hpp"

namespace hex_test {
namespace {

// The slab's top lies at y = 0 and covers x from -40 to 40 and z from -20 to 60, so a bot spawned
// near the origin has floor on every side.
json plain_floor() { return json::array({game_start::floor_slab(80, 80)}); }

// Signed shortest turn between two yaws, so a turn across the 0/360 seam still compares correctly:
// from 300 to 70 is +130, not -230.
float yaw_delta(float from, float to) { return engine::delta_angle(from, to); }

// --- hole decisions ---

struct Decision {
    const char* name;
    // The first three are 0 or 1 for a hole seen on that side. By the case names, last is 0 for
    // left, 1 for front and 2 for right.
    int left, front, right, last;
    std::set<int> directors;  // every director the case may pick
    float rot_lo, rot_hi;     // range of rotlerpfloat afterwards
    bool whole;               // rotlerpfloat is a whole number
    bool trapped;             // the trapped-bot routine runs
};

class HoleDecision : public HexTest, public ::testing::WithParamInterface<Decision> {};

// Writes the probe results straight into the bot's fields and calls holecontrol by hand. No frame
// runs between the draws, so the bot's own update cannot overwrite the inputs.
TEST_P(HoleDecision, FollowsTheTable) {
    const Decision& d = GetParam();
    stage(plain_floor());
    auto* bot = bot9(spawn_bot({0, 0.3f, 0}));
    // This range lies above the 5 each draw starts from, so a case that should draw from it fails
    // if rotlerpfloat is left untouched.
    bot->turnminfloat = 8;
    bot->turnmaxfloat = 14;
    std::set<int> picked;
    for (int draw = 0; draw < 40; ++draw) {
        // Every draw starts from the same state. Without the reset, a decision or a running
        // checktohole from the previous draw would pass for a result of this one.
        bot->director = 1;
        bot->rotlerpfloat = 5;
        bot->stop_all_routines();
        bot->leftint = d.left, bot->frontint = d.front, bot->rightint = d.right, bot->whatislast = d.last;
        bot->holecontrol();
        picked.insert(bot->director);
        EXPECT_GE(bot->rotlerpfloat, d.rot_lo);
        EXPECT_LE(bot->rotlerpfloat, d.rot_hi);
        if (d.whole) {
            EXPECT_EQ(bot->rotlerpfloat, std::floor(bot->rotlerpfloat));
        }
        EXPECT_EQ(bot->routine_running("checktohole"), d.trapped);
    }
    // Equality checks both ways: no director outside the set was picked, and each one in it turned
    // up at least once. The case with two directors needs the many draws for that.
    EXPECT_EQ(picked, d.directors);
}

// With a hole only ahead, the last side decides; a second hole at one side overrules it. So last =
// 0 gives director 2 in ahead_last_left, but director 0 in ahead_and_right.
INSTANTIATE_TEST_SUITE_P(
    Table, HoleDecision,
    ::testing::Values(
        // A clearing or a side hole alone asks nothing: the bot keeps what it does.
        Decision{"no_hole_ahead", 1, 0, 1, 1, {1}, 5, 5, true, false},
        Decision{"ahead_last_right", 0, 1, 0, 2, {0}, 5, 9, true, false},
        Decision{"ahead_last_left", 0, 1, 0, 0, {2}, 5, 9, true, false},
        Decision{"ahead_last_front_either_way", 0, 1, 0, 1, {0, 2}, 5, 9, true, false},
        Decision{"ahead_and_right", 0, 1, 1, 0, {0}, 8, 14, false, false},
        Decision{"ahead_and_left", 1, 1, 0, 2, {2}, 8, 14, false, false},
        Decision{"all_round_last_right", 1, 1, 1, 2, {0}, 15, 19, true, true},
        Decision{"all_round_last_left", 1, 1, 1, 0, {2}, 15, 19, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexTest, ATurnLastsWhenTheHoleAheadClears) {
    stage(plain_floor());
    auto* bot = bot9(spawn_bot({0, 0.3f, 0}));
    bot->frontint = 1, bot->rightint = 1;
    // Front and right holes give director 0. The second call sees no holes and must leave that
    // value alone, not put it back to 1.
    bot->holecontrol();
    ASSERT_EQ(bot->director, 0);
    bot->frontint = 0, bot->rightint = 0;
    bot->holecontrol();
    EXPECT_EQ(bot->director, 0) << "keeps circling until the next decision";
}

// --- trapped ---

struct Sample {
    double t;
    float yaw, vy;
};

TEST_F(HexTest, ATrappedBotWaitsTheGraceTimeThenTurnsRoundAndJumpsAFifthOfASecondLater) {
    stage(plain_floor());
    engine::GameObject* o = spawn_bot({0, 0.3f, 0});
    auto* bot = bot9(o);
    ASSERT_TRUE(run(0.3f));
    // Holes under every probe whatever way the bot faces, on the layer the side probes do not see.
    engine::GameObject* ring = hole_marker({0, 0, 0}, 15);
    // The widened marker reaches 6 units from the bot along each axis, while the farthest front
    // probe looks 1.9 x 1.9 = 3.61 units out, so turning round cannot bring a probe off it.
    ring->transform().set_local_scale({12, 0.35f, 12});
    std::vector<Sample> s;
    double trapped_at = -1;
    while (world().time().time < 3.0 && frames(1)) {
        auto* rb = o->get_component<engine::Rigidbody>();
        s.push_back({world().time().time, yaw(*o), rb->velocity().y});
        // Keeps the first frame in which all three flags are set. The grace time is measured from
        // here, not from when the marker was placed.
        if (trapped_at < 0 && bot->leftint && bot->frontint && bot->rightint) trapped_at = world().time().time;
    }
    ASSERT_GT(trapped_at, 0);
    size_t turn = 0;
    // Finds the first jump in yaw between neighbouring frames. The 100 degree limit separates the
    // dead turn from ordinary steering, and index 0 can stand for "not found" because the search
    // starts at 1.
    for (size_t i = 1; i < s.size() && !turn; ++i)
        if (std::fabs(yaw_delta(s[i - 1].yaw, s[i].yaw)) > 100) turn = i;
    ASSERT_GT(turn, 0u) << "a dead turn";
    // Times are sampled once a frame, after the frame has run, so the measured wait may be off by
    // a frame at the lower end and a few at the upper.
    EXPECT_GE(s[turn].t - trapped_at, bot->timerreset - 1.0 / 60) << "not before the grace time";
    EXPECT_LE(s[turn].t - trapped_at, bot->timerreset + 3.0 / 60);
    // The steering keeps turning the trapped bot a little every frame as well.
    EXPECT_NEAR(std::fabs(yaw_delta(s[turn - 1].yaw, s[turn].yaw)), 130, 4);
    // Searches from the turn onward, so an upward speed before it cannot count as the dead jump.
    size_t jump = 0;
    for (size_t i = turn; i < s.size() && !jump; ++i)
        if (s[i].vy > 1) jump = i;
    ASSERT_GT(jump, 0u) << "a dead jump";
    EXPECT_GE(s[jump].t - s[turn].t, 0.2 - 1e-3);
    EXPECT_LE(s[jump].t - s[turn].t, 0.3);
    EXPECT_EQ(bot->director, 1) << "the jump goes straight";
}

struct Side {
    const char* name;
    engine::Vec3 probe;  // the side probe that sees a hole
    float turn;          // expected change of yaw
};

class DeadTurn : public HexTest, public ::testing::WithParamInterface<Side> {};

TEST_P(DeadTurn, TurnsAwayFromTheSideThatSeesAHole) {
    stage(plain_floor());
    engine::GameObject* o = spawn_bot({0, 0.3f, 0}, 180);
    auto* bot = bot9(o);
    ASSERT_TRUE(run(0.3f));
    // The spawn height of 0.3 is taken off again to put the marker relative to the floor. At yaw
    // 180 the right side probe's offset (3.04, 0.38) becomes (-3.04, -0.38) in x and z.
    hole_marker(probe_point({0, 0.3f, 0}, 180, GetParam().probe) + engine::Vec3(0, -0.3f, 0), 11);
    ASSERT_TRUE(frames(2));
    const float before = yaw(*o);
    // At 4/60 of the way per frame for each unit, 17 gives 68/60, more than the whole turn, so the
    // three frames below are enough to finish it.
    bot->rotlerpfloat = 17;  // as the trapped bot's decision leaves it
    bot->deadturn();
    EXPECT_TRUE(bot->deaddetectturn);
    ASSERT_TRUE(frames(3));
    EXPECT_NEAR(yaw_delta(before, yaw(*o)), GetParam().turn, 0.5f);
    EXPECT_FALSE(bot->deaddetectturn) << "the turn is done";
    // Three frames are 0.05 s, still short of the 0.2 s between turn and jump. The further 0.25 s
    // takes the bot just past take-off, while it is still rising.
    EXPECT_FALSE(bot->indeadjump);
    ASSERT_TRUE(run(0.25f));
    EXPECT_GT(o->get_component<engine::Rigidbody>()->velocity().y, 1) << "jumping";
}

// From yaw 180 the targets are 50 and 310, so neither turn crosses the 0/360 seam; SeamSnap covers
// the turns that do.
INSTANTIATE_TEST_SUITE_P(Sides, DeadTurn,
                         ::testing::Values(Side{"hole_right", kRightSide, -130}, Side{"hole_left", kLeftSide, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Seam {
    const char* name;
    // Selects which target and flag pair the test arms. In the table, right lowers the yaw by 130
    // and left raises it by 130.
    bool right;
    float from, to;
    bool snaps;  // reaches the target in the first frame, however slow the turn rate
};

class SeamSnap : public HexTest, public ::testing::WithParamInterface<Seam> {};

// Arms the turn's target and flags directly instead of calling deadturn, so start and target can
// be placed on either side of the seam.
TEST_P(SeamSnap, TheSignedYawTestPassesAtOnceAcrossTheSeam) {
    const Seam& c = GetParam();
    stage(plain_floor());
    engine::GameObject* o = spawn_bot({0, 0.3f, 0}, c.from);
    auto* bot = bot9(o);
    bot->rotlerpfloat = 1;  // a slow turn: 4/60 of the way per frame
    (c.right ? bot->deadquatsa : bot->deadquatso) = engine::Quat::euler(0, c.to, 0);
    (c.right ? bot->sahexatojump : bot->sohexatojump) = true;
    bot->deaddetectturn = true;
    ASSERT_TRUE(frames(1));
    if (c.snaps) {
        EXPECT_NEAR(yaw_delta(yaw(*o), c.to), 0, 0.01f);
        EXPECT_FALSE(bot->deaddetectturn);
    } else {
        // One frame covers about 130 x 4/60 = 8.7 degrees and leaves about 121, which lies between
        // the two limits checked here.
        EXPECT_GT(std::fabs(yaw_delta(yaw(*o), c.to)), 100) << "still turning smoothly";
        EXPECT_GT(std::fabs(yaw_delta(c.from, yaw(*o))), 1) << "but on its way";
        EXPECT_TRUE(bot->deaddetectturn);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, SeamSnap,
                         ::testing::Values(Seam{"right_across_the_seam", true, 100, 330, true},
                                           Seam{"right_within_the_circle", true, 200, 70, false},
                                           Seam{"left_across_the_seam", false, 300, 70, true},
                                           Seam{"left_within_the_circle", false, 100, 230, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- stall watch ---

TEST_F(HexTest, TheFirstSlowFrameFlagsADeadJumpAtOnceThenSlownessMustLastTheResetTime) {
    stage(plain_floor());
    engine::GameObject* o = spawn_bot({0, 0.3f, 0});
    auto* bot = bot9(o);
    auto* rb = o->get_component<engine::Rigidbody>();
    // A bot that cannot run: once started it is slow in every frame it stands.
    bot->normalvelocity = 0;
    // With no speed and no rotation the bot stays on the spot, so slowness alone drives the jumps.
    bot->rotvector = engine::Vec3::zero();
    ASSERT_TRUE(run(0.3f));
    bot->startmove();
    while (!bot->isstarted && frames(1)) {}
    const double started = world().time().time;
    ASSERT_TRUE(frames(1));
    // The frame after the start must already have used up the timer and set it back to its full
    // value.
    EXPECT_FLOAT_EQ(bot->timerdead, bot->timerdeadreset) << "re-armed by the first slow frame";
    std::vector<double> takeoffs, landings;
    bool airborne = false;
    while (world().time().time < 6 && frames(1)) {
        // A take-off counts only from the ground, and a landing only once the bot has stopped
        // rising, so ground contact during the first rising frames is not taken for a landing.
        float vy = rb->velocity().y;
        if (!airborne && vy > 1) {
            takeoffs.push_back(world().time().time);
            airborne = true;
        } else if (airborne && vy <= 0 && bot->IsGrounded()) {
            landings.push_back(world().time().time);
            airborne = false;
        }
    }
    // Two take-offs also guarantee a landing between them, because airborne must be cleared before
    // the second is recorded. That makes landings[0] valid below.
    ASSERT_GE(takeoffs.size(), 2u);
    EXPECT_LT(takeoffs[0] - started, 0.1) << "the first jump comes at once";
    EXPECT_NEAR(takeoffs[1] - landings[0], bot->timerdeadreset, 0.15);
}

// --- the results-scene copy ---

TEST_F(HexTest, EachGroundContactAfterTheLaunchStartsAnotherRollLoop) {
    // An untagged floor: the only "ground" contacts are the ones handed over below.
    json floor = plain_floor();
    floor[0].erase("tag");
    // Build index 10 makes spawn_bot keep the PatrolAgent10 copy this test needs.
    stage(floor, 10, 3);
    // Has a tag but no collider, so it can never touch a bot by itself.
    engine::GameObject* ground = world().create_object("ground piece");
    ground->set_tag(engine::Name("ground"));
    auto launched = [&](float x) {
        engine::GameObject* o = spawn_bot({x, 0.3f, 0});
        auto* copy = o->get_component<game::PatrolAgent10>();
        copy->set_enabled(true);
        engine::Collision early;
        early.game_object = ground;
        copy->on_collision_enter(early);
        EXPECT_FALSE(copy->skyrotgrounded) << "a contact before the launch does nothing";
        engine::GameObject* pad = world().create_object("launch");
        pad->set_tag(engine::Name("l1"));
        // The pad encloses the bot where it stands, so the trigger fires without the bot moving.
        // The two bots are 20 units apart and each pad is 4 wide, so neither reaches the other's.
        pad->transform().set_position({x, 1, 0});
        pad->transform().set_local_scale({4, 4, 4});
        pad->add_component<engine::BoxCollider>()->set_trigger(true);
        return copy;
    };
    game::PatrolAgent10* once = launched(-10);
    game::PatrolAgent10* thrice = launched(10);
    ASSERT_TRUE(run(0.6f));
    ASSERT_TRUE(once->skyrot && thrice->skyrot) << "launched by the pad";
    engine::Collision c;
    c.game_object = ground;
    once->on_collision_enter(c);
    // Three touches a third of a second apart: three loops out of step with each other.
    for (int i = 0; i < 3; ++i) {
        thrice->on_collision_enter(c);
        ASSERT_TRUE(run(0.35f));
    }
    EXPECT_TRUE(once->skyrotgrounded);
    // Counts the frames in which skyz differs from its last seen value. One loop drawing every one
    // or two seconds gives roughly 7 to 15 changes in 15 s, so the limit of 5 leaves some room.
    int changes[2] = {0, 0};
    float last[2] = {once->skyz, thrice->skyz};
    const double from = world().time().time;
    while (world().time().time < from + 15 && frames(1)) {
        game::PatrolAgent10* bots[2] = {once, thrice};
        for (int i = 0; i < 2; ++i)
            if (bots[i]->skyz != last[i]) ++changes[i], last[i] = bots[i]->skyz;
    }
    EXPECT_GE(changes[0], 5) << "one loop: a new roll every one or two seconds";
    EXPECT_GT(changes[1], 2 * changes[0]) << "three loops change it about three times as often";
    for (float z : last) EXPECT_LE(std::fabs(z), 14);
}

}  // namespace
}  // namespace hex_test

namespace hex_test {
namespace {

// --- the direct mover ---

TEST_F(HexTest, TheDirectMoverWalksTheBodyAlongTheFlattenedCameraAxesOnlyWhileStarted) {
    json camera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 10, -10}},
                   {"rotation", {35, 90, 0}}, {"components", json::array({{{"type", "Camera"}}})}};
    // Gravity is off because the stage has no floor; a falling body would spoil the check that y
    // does not change.
    json mover = {{"name", "Mover"}, {"position", {0, 1, 0}},
                  {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                              {{"type", "SphereCollider"}},
                                              {{"type", "playermovement9"}}})}};
    stage(json::array({camera, mover}));
    engine::GameObject* o = world().find("Mover");
    auto* move = o->get_component<game::playermovement9>();
    ASSERT_NE(move->cam.get(), nullptr) << "takes the main camera when created";
    // Both axes are held from the start, so the first half second shows that startbool, not a lack
    // of input, keeps the body still.
    input(json::array({{{"t", 0}, {"axis", "Vertical"}, {"value", 1}}, {{"t", 0}, {"axis", "Horizontal"}, {"value", 1}}}));
    ASSERT_TRUE(run(0.5f));
    EXPECT_NEAR(o->transform().position().x, 0, 1e-3) << "still until started";
    move->startbool = true;
    const engine::Vec3 from = o->transform().position();
    ASSERT_TRUE(run(1.0f));
    engine::Vec3 moved = o->transform().position() - from;
    // The camera looks along +x (tilted down): forward is +x, right is -z; the stick is clamped to length 1.
    EXPECT_NEAR(moved.y, 0, 1e-3) << "the camera's tilt is flattened away";
    // Unclamped, the diagonal stick would have length 1.41 and give about 7.1 units. Clamped, it
    // gives 5, or about 3.5 along each of x and -z.
    EXPECT_NEAR(std::hypot(moved.x, moved.z), 5, 0.3) << "five units a second at full deflection";
    EXPECT_NEAR(moved.x, -moved.z, 0.2) << "forward and right in equal parts";
    EXPECT_GT(moved.x, 0);
}

}  // namespace
}  // namespace hex_test
