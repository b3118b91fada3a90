// A bot asks for its sounds only while the player's character is inside its
// proximity sense; the sense follows the player in and out.
#include <gtest/gtest.h>

#include <functional>

#include "tests/bots/bot_stage.hpp"

namespace bots_test {
namespace {

// Performs the same act on one bot twice, first with the player 30 units away and then 3.5 units
// to its side, and compares the bot_sound events logged for that bot. Between the two the bot is
// set upright and at rest and the log is emptied, so the second half starts fresh. The expected
// sounds are compared as a list, so their order counts as well as their names.
struct SoundCase {
    const char* name;
    std::function<void(game::PatrolAgent&)> act;
    std::vector<std::string> sounds;  // asked for, in order, when the player is near
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class Sounds : public BotStage, public ::testing::WithParamInterface<SoundCase> {
protected:
    // Reads the events logged since `lines` was last cleared and keeps those carrying this
    // object's name, so sounds of other objects don't count.
    std::vector<std::string> sounds_of(const engine::GameObject& who) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l["ev"] == "bot_sound" && l["object"] == who.name()) out.push_back(l["sound"]);
        return out;
    }
    // A stand-in for the player's character: tagged, on the runners' layer, moved by script.
    engine::GameObject* player_at(engine::Vec3 at) {
        engine::GameObject* p = world().create_object("Player");
        p->set_tag(engine::Name("Player"));
        p->set_layer(8);
        p->transform().set_position(at);
        // Kinematic, so gravity and contacts do not move it away from where the test puts it.
        p->add_component<engine::Rigidbody>()->set_kinematic(true);
        p->add_component<engine::BoxCollider>();
        return p;
    }
};

TEST_P(Sounds, AskedForOnlyWhileThePlayerIsNear) {
    const SoundCase sc = GetParam();
    Course c;
    c.groups = {{{0, 0, 150}}};
    stage(3, c);
    game::PatrolAgent* b = bot({0, 0.1f, 0}, 1, true);
    b->jumperint = 4;
    ASSERT_TRUE(run(0.3f));
    engine::GameObject* player = player_at(b->transform().position() + engine::Vec3(30, 1, 0));
    // Gives the proximity sense time to run before nearplayer is read.
    ASSERT_TRUE(frames(2));
    ASSERT_FALSE(b->nearplayer);
    sc.act(*b);
    EXPECT_TRUE(sounds_of(b->game_object()).empty()) << "silent while the player is away";
    ASSERT_TRUE(run(2.5f));
    // Back on its feet in agent mode, wherever the act sent it.
    b->agent->set_enabled(false);
    b->transform().set_position({0, 0.2f, 20});
    b->transform().set_rotation(engine::Quat::identity());
    // Speed left over from the first act, such as the 5000 push of "rotkick", would otherwise
    // carry the bot away from its new place.
    b->rb->set_velocity(engine::Vec3::zero());
    b->rb->set_angular_velocity(engine::Vec3::zero());
    ASSERT_TRUE(frames(2));
    // Drops what the first half logged, so the comparison below sees the second act alone.
    lines.clear();
    player->transform().set_position(b->transform().position() + engine::Vec3(-3.5f, 1, 0));  // clear of the kicks
    ASSERT_GE(until([b] { return b->nearplayer; }, 0.2f), 0) << "the sense sees the player come in";
    // A bot that is still out of agent mode gets all three states set together, so the act begins
    // from a grounded bot under agent control.
    if (!b->inagent) {
        b->agent->set_enabled(true);
        b->inagent = true;
        b->isgrounded = true;
    }
    sc.act(*b);
    EXPECT_EQ(sounds_of(b->game_object()), sc.sounds);
    player->transform().set_position(b->transform().position() + engine::Vec3(30, 1, 0));
    ASSERT_GE(until([b] { return !b->nearplayer; }, 0.2f), 0) << "and go again";
}

// Builds a collision that names only the other object; the remaining fields keep their defaults.
// The tag is what separates the two bump cases: "Bot" asks for a sound and "Untagged" does not.
// Each call creates another object in the bot's world.
engine::Collision bumped_by(game::PatrolAgent& b, const char* tag) {
    engine::GameObject* o = b.world().create_object(std::string("other_") + tag);
    o->set_tag(engine::Name(tag));
    engine::Collision c;
    c.game_object = o;
    return c;
}

// "rotkick" asks for two sounds, botkick before kick. "bumped_by_wall" expects an empty list even
// with the player near, so there the silence comes from the tag and not from the distance.
INSTANTIATE_TEST_SUITE_P(
    Requests, Sounds,
    ::testing::Values(SoundCase{"jump", [](game::PatrolAgent& b) { b.botjump(); }, {"jump"}},
                      SoundCase{"kick", [](game::PatrolAgent& b) { b.kick(); }, {"kick"}},
                      SoundCase{"rotkick", [](game::PatrolAgent& b) { b.rotkick({1, 0, 0}, 5000); },
                                {"botkick", "kick"}},
                      SoundCase{"ball", [](game::PatrolAgent& b) { b.botballkick(); }, {"botkick"}},
                      SoundCase{"bumped_by_bot",
                                [](game::PatrolAgent& b) { b.on_collision_enter(bumped_by(b, "Bot")); },
                                {"collision"}},
                      SoundCase{"bumped_by_wall",
                                [](game::PatrolAgent& b) { b.on_collision_enter(bumped_by(b, "Untagged")); },
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bots_test
