// The showcase follow rig: it keeps its starting depth and height behind the
// followed object in that object's axes, and turns to look at another object.
#include <gtest/gtest.h>

#include "cameras_fixture.hpp"
#include "game/cameras/orbit.hpp"

using namespace cameras;
using game::orbit;

namespace {

class CamerasOrbit : public CameraRigTest {
protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        // Offset at start: mover - rig = (-3, -3, 6): 6 behind, 3 above, 3 to the side.
        load(json::array({point("Mover", {0, 1, 10}), point("Look", {0, 2, 20}),
                          {{"name", "Rig"},
                           {"position", {3, 4, 4}},
                           {"components", json::array({{{"type", "orbit"},
                                                        {"targetmove", "Mover"},
                                                        {"targetrot", "Look"},
                                                        {"rotspeed", 4.0},
                                                        {"movespeed", 5.0}}})}}}));
    }
    orbit& cam() { return rig<orbit>("Rig"); }
    engine::Transform& mover() { return object("Mover").transform(); }
    // Where the rig should settle: behind the mover by the offset's depth, above by its height.
    engine::Vec3 behind_mover() {
        return mover().position() - mover().forward() * 6.0f + mover().up() * 3.0f;
    }
    void expect_looking_at_target() {
        engine::Vec3 to_look = (position("Look") - cam().transform().position()).normalized();
        EXPECT_GT(engine::dot(cam().transform().forward(), to_look), 0.9999f);
    }
};

TEST_F(CamerasOrbit, SettlesStraightBehindTheFollowedObject) {
    EXPECT_EQ(cam().offset, engine::Vec3(-3, -3, 6));
    ASSERT_TRUE(run(4.0f));
    // The sideways part of the offset is not kept.
    EXPECT_LT(engine::distance(cam().transform().position(), engine::Vec3(0, 4, 4)), 0.01f);
    expect_looking_at_target();
}

TEST_F(CamerasOrbit, SwingsRoundWhenTheFollowedObjectTurnsAndKeepsUpWhenItMoves) {
    ASSERT_TRUE(run(4.0f));
    mover().set_rotation(engine::Quat::euler(0, 90, 0));
    ASSERT_TRUE(run(4.0f));
    EXPECT_LT(engine::distance(cam().transform().position(), engine::Vec3(-6, 4, 10)), 0.01f);
    expect_looking_at_target();

    // Running along +x at 3 units a second: the rig trails its spot by a bounded lag.
    float worst = 0;
    for (int i = 0; i < 240; ++i) {
        mover().set_position(mover().position() + engine::Vec3(3.0f / 60.0f, 0, 0));
        ASSERT_TRUE(frames(1));
        if (i >= 120) worst = std::max(worst, engine::distance(cam().transform().position(), behind_mover()));
    }
    EXPECT_LT(worst, 1.0f);
    EXPECT_NEAR(cam().transform().position().y, 4, 0.3f);
}

}  // namespace
