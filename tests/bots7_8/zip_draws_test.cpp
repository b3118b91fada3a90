// The level-7 bot's draws, counted over many seeded draws of the real component:
// the zipper share at set-up and the kind of jump a zip asks for.
#include <gtest/gtest.h>

#include "tests/bots7_8/zip_stage.hpp"

namespace bots7_8_test {
namespace {

class ZipDraws : public ZipStage {};

// Each bot draws once as it is set up; about 3 in 5 jump at every pad of the field.
TEST_F(ZipDraws, AboutThreeBotsInFiveAreZippers) {
    stage(7);
    const int n = 3000;
    int zippers = 0;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = world().create_object("drawn");
        zippers += o->add_component<game::PatrolAgent7>()->zipper;
        world().destroy(o);
    }
    // 3.5 standard deviations of 3000 draws at 3/5 is 0.031.
    EXPECT_NEAR(double(zippers) / n, 0.6, 0.031);
}

// A zip asks for a normal jump 7 times in 9 and for each side jump once in 9, and it
// uses up the permission (`zipzip`) it needed.
TEST_F(ZipDraws, ZipJumpIsNormalSevenInNineAndEachSideOnceInNine) {
    stage(7);
    auto* bot = zip_bot<game::PatrolAgent7>({0, 0.1f, 0}, 1, false);
    const int n = 9000;
    int normal = 0, right = 0, left = 0;
    for (int i = 0; i < n; ++i) {
        bot->isgrounded = bot->zipzip = true;
        bot->injump = bot->injumpsa = bot->injumpso = false;
        bot->zipkontrol();
        ASSERT_EQ(bot->injump + bot->injumpsa + bot->injumpso, 1) << "exactly one request per zip";
        ASSERT_FALSE(bot->zipzip);
        normal += bot->injump;
        right += bot->injumpsa;
        left += bot->injumpso;
    }
    // 3.5 standard deviations: 0.015 for 7/9, 0.0115 for 1/9.
    EXPECT_NEAR(double(normal) / n, 7.0 / 9, 0.015);
    EXPECT_NEAR(double(right) / n, 1.0 / 9, 0.0115);
    EXPECT_NEAR(double(left) / n, 1.0 / 9, 0.0115);
}

// Without the permission or the ground under it a zip asks for nothing.
TEST_F(ZipDraws, ZipNeedsGroundAndPermission) {
    stage(7);
    auto* bot = zip_bot<game::PatrolAgent7>({0, 0.1f, 0}, 1, false);
    for (auto [grounded, allowed] : {std::pair{false, true}, std::pair{true, false}}) {
        bot->injump = bot->injumpsa = bot->injumpso = false;
        bot->isgrounded = grounded;
        bot->zipzip = allowed;
        bot->zipkontrol();
        EXPECT_FALSE(bot->injump || bot->injumpsa || bot->injumpso) << "grounded " << grounded;
        EXPECT_EQ(bot->zipzip, allowed) << "an unused permission is kept";
    }
}

}  // namespace
}  // namespace bots7_8_test
