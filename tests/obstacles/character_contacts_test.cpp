// The character's contact and zone handlers: which tag does what, the speed
// zones and their exits, the "speedleft" stay rule, the door progress flags and
// the jump pad.
#include <gmock/gmock.h>

#include "engine/anim/components.hpp"
#include "game/bots/targets.hpp"
#include "tests/obstacles/obstacle_fixture.hpp"

using namespace obstacles_test;
using game::CharacterControls;

namespace {

class ContactsTest : public StageTest {
protected:
    CharacterControls* ready(int level = 1) {
        stage(json::array({{{"name", "Targets"}, {"components", json::array({{{"type", "targets"}}})}}}));
        auto* c = spawn({0, 0.3f, 0}, level);
        settle(c);
        cam = world().find("Camera Holder")->get_component<game::CameraManager>();
        cam->inrot = true;
        return c;
    }
    game::CameraManager* cam = nullptr;
};

// --- collisions, one tag at a time ---

struct CollisionCase {
    const char* tag;
    bool knocked_down;
    unsigned constraints;       // of the body right after the contact
    const char* recovery;       // the delayed call it schedules, or ""
    bool camera_inrot;          // the camera's turning mode after the contact
};

class CollisionHandlers : public ContactsTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(CollisionHandlers, EachTagHasItsEffect) {
    const CollisionCase& k = GetParam();
    auto* c = ready();
    c->isgrounded = false;
    engine::GameObject* other = zone(k.tag);
    c->on_collision_enter(touch(*other, {1, 0, 0}));

    EXPECT_EQ(c->inbounce, k.knocked_down);
    EXPECT_EQ(c->rb->constraints(), k.constraints);
    for (const char* call : {"beklekalk", "beklekalkcandy", "beklewallkalk", "beklekickkalk"})
        EXPECT_EQ(c->is_invoking(engine::Name(call)), std::string(call) == k.recovery) << call;
    EXPECT_EQ(cam->inrot, k.camera_inrot);
    const bool floor = std::string(k.tag) == "ground" || std::string(k.tag) == "groundclimb";
    EXPECT_EQ(c->isgrounded, floor);
    if (std::string(k.tag) == "Bot") {
        EXPECT_TRUE(c->collisionsound->is_playing()) << "touching a bot only plays the bump";
    }
    if (k.knocked_down) {
        EXPECT_EQ(c->painsound->is_playing(), std::string(k.tag) != "candybar") << "a candy bar hit is silent";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, CollisionHandlers,
    ::testing::Values(
        CollisionCase{"jumpball", true, engine::ConstraintsNone, "beklekalk", true},
        CollisionCase{"luckylock", true, engine::ConstraintsNone, "beklewallkalk", false},
        CollisionCase{"Bot", false, engine::FreezeRotation, "", true},
        CollisionCase{"ground", false, engine::FreezeRotation, "", true},
        CollisionCase{"groundclimb", false, engine::FreezeRotation, "", true},
        CollisionCase{"candybar", true, engine::FreezeRotationX | engine::FreezeRotationZ, "beklekalkcandy", false},
        CollisionCase{"swingball", true, engine::ConstraintsNone, "beklekickkalk", true},
        CollisionCase{"finishground", false, engine::FreezeRotation, "", true}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(ContactsTest, LeavingTheFloorClearsTheGroundFlag) {
    auto* c = ready();
    engine::GameObject* floor = zone("ground");
    c->on_collision_enter(touch(*floor));
    ASSERT_TRUE(c->isgrounded);
    c->on_collision_exit(touch(*floor));
    EXPECT_FALSE(c->isgrounded);
}

// The slide level grounds only on "ground" while launched, and stops the body there.
TEST_F(ContactsTest, SlideLevelLandsOnlyWhileLaunched) {
    auto* c = ready(10);
    engine::GameObject* floor = zone("ground");
    c->isgrounded = false;
    c->on_collision_enter(touch(*floor));
    EXPECT_FALSE(c->skyrotgrounded);
    EXPECT_FALSE(c->isgrounded) << "level 10 does not use the ground flag";
    c->skyrot = true;
    c->rb->set_velocity({3, -4, 5});
    c->on_collision_enter(touch(*floor));
    EXPECT_TRUE(c->skyrotgrounded);
    EXPECT_EQ(c->rb->velocity(), engine::Vec3());
}

// --- zones, entered and left through the real trigger reports ---

class ZonesTest : public ContactsTest {
protected:
    // Moves the character into (or out of) a zone and lets the reports arrive.
    void put(CharacterControls* c, engine::Vec3 at) {
        c->transform().set_position(at);
        c->rb->set_velocity({});
        ASSERT_TRUE(frames(2));
    }
    const engine::Vec3 outside{0, 0.3f, 0};
};

TEST_F(ZonesTest, LeavingSlowdownOrSlimeRestoresTheResetSpeedWhateverCameBetween) {
    auto* c = ready(3);
    const float reset = c->resetspeed, slow = c->slowspeed;
    ASSERT_NE(reset, slow);
    // Overlapping slow-down and slime strips: enter both, leave one, then the other.
    zone("slowdown", {20, 2, 0}, {6, 4, 20});
    zone("inslime", {20, 2, 6}, {6, 4, 20});
    put(c, {20, 0.3f, -6});
    EXPECT_TRUE(c->slowdown);
    EXPECT_FLOAT_EQ(c->speed, slow);
    put(c, {20, 0.3f, 2});
    EXPECT_FLOAT_EQ(c->speed, 4.5f) << "slime of levels other than 6";
    put(c, {20, 0.3f, 12});
    EXPECT_FALSE(c->slowdown);
    EXPECT_FLOAT_EQ(c->speed, reset) << "leaving the slow-down strip while in slime";
    put(c, {20, 0.3f, 2});
    put(c, {20, 0.3f, -6});
    EXPECT_FLOAT_EQ(c->speed, reset) << "leaving the slime while on the slow-down strip";
    put(c, outside);
    EXPECT_FLOAT_EQ(c->speed, reset);
}

TEST_F(ZonesTest, SlimeIsFiveInLevelSix) {
    auto* c = ready(6);
    c->on_trigger_enter(*zone("inslime")->get_component<engine::Collider>());
    EXPECT_FLOAT_EQ(c->speed, 5.0f);
}

TEST_F(ZonesTest, ZoneFlagsAndMassFollowEnterAndExit) {
    auto* c = ready();
    struct Flag {
        const char* tag;
        std::function<bool()> on;
    };
    const std::vector<Flag> flags = {
        {"speeder", [&] { return c->inspeed; }},
        {"speederters", [&] { return c->inspeedters; }},
        {"inlowmass", [&] { return c->rb->mass() == 1000.0f; }},
    };
    for (const Flag& f : flags) {
        engine::Collider& z = *zone(f.tag)->get_component<engine::Collider>();
        c->on_trigger_enter(z);
        EXPECT_TRUE(f.on()) << f.tag << " enter";
        c->on_trigger_exit(z);
        EXPECT_FALSE(f.on()) << f.tag << " exit";
    }
    EXPECT_FLOAT_EQ(c->rb->mass(), 60.0f);
}

// Leaving "speedleft" ends its push only at the next stay report, and only when that
// report comes from a zone that is not "speedleft" itself.
TEST_F(ZonesTest, SpeedLeftEndsAtTheNextStayReportOfAnotherKind) {
    auto* c = ready();
    engine::Collider& a = *zone("speedleft")->get_component<engine::Collider>();
    engine::Collider& b = *zone("speedleft")->get_component<engine::Collider>();
    engine::Collider& plain = *zone("inslope")->get_component<engine::Collider>();
    c->on_trigger_enter(a);
    c->on_trigger_enter(b);
    c->on_trigger_exit(a);
    EXPECT_TRUE(c->inspeedleft) << "the exit alone does not end the push";
    c->on_trigger_stay(b);
    EXPECT_TRUE(c->inspeedleft) << "still inside the overlapping strip";
    EXPECT_FALSE(c->speedleftkontrol);
    c->on_trigger_stay(plain);
    EXPECT_TRUE(c->inspeedleft) << "no exit pending: stay reports change nothing";
    c->on_trigger_exit(b);
    c->on_trigger_stay(plain);
    EXPECT_FALSE(c->inspeedleft);
}

TEST_F(ZonesTest, DestroyZoneRemovesTheCharacter) {
    auto* c = ready();
    engine::Ref<engine::GameObject> body = &c->game_object();
    zone("destroy", {0, 2, 30}, {10, 4, 4});
    put(c, {0, 0.3f, 30});
    EXPECT_FALSE(body);
}

// Door walls: "lN" raises door N unless door N+1 is already up.
TEST_F(ZonesTest, DoorPassFlagsNeverLowerTheMark) {
    auto* c = ready(2);
    auto* t = world().find_object_of_type<game::targets>();
    ASSERT_NE(t, nullptr);
    bool game::targets::*doors[] = {&game::targets::door1, &game::targets::door2, &game::targets::door3,
                                    &game::targets::door4, &game::targets::door5, &game::targets::door6,
                                    &game::targets::door7, &game::targets::door8};
    for (int n = 1; n <= 7; ++n) {
        c->on_trigger_enter(*zone("l" + std::to_string(n))->get_component<engine::Collider>());
        EXPECT_TRUE(t->*doors[n - 1]) << "l" << n;
    }
    // A runner who went back through wall 3 after wall 4 was passed: nothing changes.
    t->door3 = false;
    c->on_trigger_enter(*zone("l3")->get_component<engine::Collider>());
    EXPECT_FALSE(t->door3);
    t->door8 = false;
    t->door7 = false;
    c->on_trigger_enter(*zone("l7")->get_component<engine::Collider>());
    EXPECT_TRUE(t->door7);
}

// --- the jump pad ---

class JumpPad : public ZonesTest, public ::testing::WithParamInterface<int> {};

TEST_P(JumpPad, LaunchesExceptInLevelTwo) {
    const int level = GetParam();
    auto* c = ready(level);
    zone("jumppad", {0, 0.5f, 40}, {6, 1, 6});
    c->transform().set_position({0, 0.3f, 40});
    c->rb->set_velocity({});
    // Velocities at the start of each step, before the character's own step brakes them.
    auto v = samples(14, [&] { return c->rb->velocity(); });
    auto has = [&](size_t from, size_t to, auto pred) {
        for (size_t k = from; k < std::min(to, v.size()); ++k)
            if (pred(v[k])) return true;
        return false;
    };
    const float jf = c->jumpfloat;
    if (level != 2) {
        EXPECT_TRUE(has(0, 3, [&](engine::Vec3 s) { return std::abs(s.y - jf * 3) < 0.3f && std::abs(s.z - jf * 0.8f) < 0.3f; }))
            << "the pad's jump";
        EXPECT_TRUE(has(4, 14, [&](engine::Vec3 s) { return std::abs(s.z - jf * 0.7f) < 0.05f; }))
            << "0.1 s later the forward speed is set again";
    } else {
        EXPECT_FALSE(has(0, 14, [&](engine::Vec3 s) { return s.y > 1.0f; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, JumpPad, ::testing::Values(1, 2, 8));

}  // namespace
