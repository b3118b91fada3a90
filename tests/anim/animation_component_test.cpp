// The Animation and Animator components through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/clip_json.hpp"
#include "engine/core/reflect.hpp"
#include "tests/anim/service_world.hpp"

namespace {

// One list shared by every listener, so the order of calls across components can be checked. It
// outlives each test, so a test that reads it must start from a cleared list.
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// Notes each clip event it receives with the game time it arrived at.
class HexListener : public engine::Component {
public:
    // Tells listeners apart in the shared list, where an entry reads like "a:hexfirst".
    std::string label = "a";
    void hexfirst() { note("hexfirst"); }
    void hexyoket() { note("hexyoket"); }
    // Writes to the shared list and to this listener's own times together, so times[i] belongs to
    // its i-th call.
    void note(const std::string& m) {
        calls().push_back(label + ":" + m);
        times.push_back(world().time().time);
    }
    std::vector<double> times;
    template <class R>
    static void reflect(R& r) {
        // Clip events give methods as text; the names registered here have to match those in the
        // clip's events exactly.
        r.field("label", &HexListener::label).method("hexfirst", &HexListener::hexfirst).method("hexyoket",
                                                                                                   &HexListener::hexyoket);
    }
};
ENGINE_COMPONENT(HexListener)

// Destroys its own object from a clip event.
class Bomb : public engine::Component {
public:
    void blowup() {
        // Noted before the destroy call, so the entry proves the event arrived whatever happens to
        // the object next.
        calls().push_back("bomb:blowup");
        world().destroy(&game_object());
    }
    template <class R>
    static void reflect(R& r) {
        r.method("blowup", &Bomb::blowup);
    }
};
ENGINE_COMPONENT(Bomb)

// A 1 s sinking tile: events near the start and at the very end, a child shaken on the way.
const char* kHexClip = R"({"name": "hexfall", "length": 1.0,
  "tracks": [{"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, -2, 0]}]},
             {"target": "Top", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [0.5, 0.5, 0.5]}]}],
  "events": [{"t": 0.1, "method": "hexfirst"}, {"t": 1.0, "method": "hexyoket"}]})";

// Builds a tile with a child, an Animation set to the hexfall clip and one listener, but starts
// nothing; each test decides when to play.
class anim_Animation : public service_testing::ServiceWorld {
protected:
    void SetUp() override {
        // The base class has to run first, since write and world are used below.
        ServiceWorld::SetUp();
        calls().clear();
        write("clips/hexfall.json", kHexClip);
        tile = world->create_object("tile");
        // The child's name has to be "Top", because the clip's scale track finds its target by
        // that name.
        top = world->create_object("Top", tile);
        anim = tile->add_component<engine::Animation>();
        // The clip is named without folder or extension: "hexfall" stands for clips/hexfall.json
        // written above.
        anim->clip = "hexfall";
        listener = tile->add_component<HexListener>();
    }
    engine::GameObject* tile = nullptr;
    engine::GameObject* top = nullptr;
    engine::Animation* anim = nullptr;
    HexListener* listener = nullptr;
};

// One frame at 60 per second, the tolerance for event times: an event can arrive up to one frame
// after its key.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(anim_Animation, EventsFireAtTheirKeyedTimesInOrderOnceEach) {
    anim->play();
    EXPECT_TRUE(anim->is_playing());
    // Twice the length of the clip, so an event that fired again after the end would show up in
    // the list.
    run(2.0f);
    ASSERT_EQ(calls(), (std::vector<std::string>{"a:hexfirst", "a:hexyoket"}));
    // The event fires in the first frame whose clip time reaches its key.
    EXPECT_NEAR(listener->times[0], 0.1, kFrame + 1e-6);
    // Events may be late but not early; the small slack only absorbs rounding in the summed frame
    // times.
    EXPECT_GE(listener->times[0], 0.1 - 1e-5);
    EXPECT_NEAR(listener->times[1], 1.0, kFrame + 1e-6);
    EXPECT_FALSE(anim->is_playing()) << "a finished non-looping clip reports not playing";
    // The pose stops on the last keys, on the object and on the child track's target.
    EXPECT_NEAR(tile->transform().local_position().y, -2.0f, 1e-5f);
    EXPECT_NEAR(top->transform().local_scale().x, 0.5f, 1e-5f);
}

TEST_F(anim_Animation, TimeScaleZeroFreezesClipAndEvents) {
    anim->play();
    // Stops before the first event at 0.1 s, so the list must still be empty after the freeze, and
    // both events must come once time runs again.
    run(0.05f);
    const float held = anim->clip_time();
    const float y = tile->transform().local_position().y;
    world->set_time_scale(0);
    run(3.0f);
    EXPECT_TRUE(calls().empty()) << "no event while frozen";
    EXPECT_TRUE(anim->is_playing());
    EXPECT_FLOAT_EQ(anim->clip_time(), held);
    EXPECT_FLOAT_EQ(tile->transform().local_position().y, y);
    world->set_time_scale(1);
    run(1.5f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a:hexfirst", "a:hexyoket"}));
}

TEST_F(anim_Animation, EveryComponentWithTheMethodIsCalledAndAMissingOneIsLoggedOnce) {
    // Joins the listener labelled "a" on the same object. The expected list shows the order: one
    // event reaches every listener, in the order they were added, before the next event fires.
    auto* second = tile->add_component<HexListener>();
    second->label = "b";
    write("clips/stray.json", R"({"name": "stray", "length": 0.2, "events": [{"t": 0.1, "method": "nobodyhasthis"}]})");
    anim->play("hexfall");
    run(1.2f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a:hexfirst", "b:hexfirst", "a:hexyoket", "b:hexyoket"}));
    anim->play("stray");
    run(0.5f);
    EXPECT_EQ(logs_containing("nobodyhasthis"), 1);
}

TEST_F(anim_Animation, ReplayingRestartsAndStopEndsWithoutEvents) {
    anim->play();
    // Half a second passes hexfirst at 0.1 s but not hexyoket at 1.0 s. Two such runs give
    // hexfirst twice, and the stop keeps hexyoket from ever firing.
    run(0.5f);
    anim->play();  // from the start again: hexfirst a second time
    run(0.5f);
    anim->stop();
    run(1.0f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a:hexfirst", "a:hexfirst"}));
    EXPECT_FALSE(anim->is_playing());
}

TEST_F(anim_Animation, MissingClipIsLoggedOnceAndNothingPlays) {
    anim->play("no_such_clip");
    anim->play("no_such_clip");
    run(0.1f);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(logs_containing("no_such_clip"), 1);
}

TEST_F(anim_Animation, PlayAutomaticallyStartsOnActivation) {
    auto* o = world->create_object("auto");
    // Switched off before the component is added, so the clip and playAutomatically are in place
    // by the time activation reads them.
    o->set_active(false);
    auto* a = o->add_component<engine::Animation>();
    a->clip = "hexfall";
    a->playAutomatically = true;
    o->add_component<HexListener>()->label = "auto";
    EXPECT_FALSE(a->is_playing());
    o->set_active(true);
    EXPECT_TRUE(a->is_playing());
    run(0.2f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"auto:hexfirst"}));
}

TEST_F(anim_Animation, AnEventThatDestroysTheObjectEndsThePlayback) {
    // The first hexyoket shares its key time with blowup and so falls in the same frame; the
    // second comes later. The fixture's listener would take both, so a list with blowup alone
    // shows that playback ended within the frame as well as after it.
    write("clips/boom.json", R"({"name": "boom", "length": 0.3,
      "events": [{"t": 0.1, "method": "blowup"}, {"t": 0.1, "method": "hexyoket"}, {"t": 0.2, "method": "hexyoket"}]})");
    tile->add_component<Bomb>();
    anim->play("boom");
    run(0.5f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"bomb:blowup"})) << "nothing reaches a destroyed object";
    // Looked up by name, because the tile pointer must not be used once the object is destroyed.
    EXPECT_EQ(world->find("tile"), nullptr);
}

// --- Animator parameters ---

class anim_Animator : public service_testing::ServiceWorld {};

TEST_F(anim_Animator, EverySetIsTracedWithItsValue) {
    auto* o = world->create_object("FinishPanel");
    auto* an = o->add_component<engine::Animator>();
    an->set_bool("qualified", true);
    an->set_bool("qualified", true);  // unchanged values are traced too
    an->set_bool("eliminated", false);
    an->set_trigger("shake");
    auto lines = events("anim");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["object"], "FinishPanel");
    EXPECT_EQ(lines[0]["param"], "qualified");
    EXPECT_EQ(lines[0]["value"], true);
    EXPECT_EQ(lines[2]["value"], false);
    EXPECT_EQ(lines[3]["param"], "shake");
    EXPECT_EQ(lines[3]["value"], "trigger");
    // Key order is part of the trace format.
    EXPECT_NE(trace_lines.back().find(R"("ev":"anim","object":"FinishPanel","param":"shake","value":"trigger")"),
              std::string::npos)
        << trace_lines.back();
}

TEST_F(anim_Animator, BoolsKeepTheirValueAndTriggersStayUntilConsumed) {
    auto* an = world->create_object("mello")->add_component<engine::Animator>();
    EXPECT_FALSE(an->get_bool("run")) << "unknown parameters read false";
    an->set_bool("run", true);
    an->set_trigger("jump");
    run(1.0f);
    EXPECT_TRUE(an->get_bool("run"));
    EXPECT_TRUE(an->is_trigger_set("jump")) << "frames pass, the trigger stays";
    EXPECT_TRUE(an->consume_trigger("jump"));
    EXPECT_FALSE(an->is_trigger_set("jump"));
    EXPECT_FALSE(an->consume_trigger("jump"));
    an->set_trigger("jump");
    an->reset_trigger("jump");
    EXPECT_FALSE(an->is_trigger_set("jump"));
    // A name keeps its kind: a bool set on a trigger is refused and logged, not traced.
    const auto traced = events("anim").size();
    // The reset above cleared the trigger but not its kind, so "jump" still refuses a bool.
    an->set_bool("jump", true);
    EXPECT_EQ(events("anim").size(), traced);
    EXPECT_EQ(logs_containing("'jump' is not a bool"), 1);
}

TEST_F(anim_Animator, ControllerRulesPlayClipsAndConsumeTriggers) {
    // This fixture has no SetUp of its own to empty the shared list.
    calls().clear();
    write("clips/hexfall.json", kHexClip);
    // Both rules play the same clip, one started by a trigger and one by a bool that must equal
    // true.
    write("animators/tile.json", R"({"rules": [
        {"param": "fall", "value": "trigger", "play": "hexfall"},
        {"param": "sunk", "value": true, "play": "hexfall"}]})");
    auto* o = world->create_object("tile");
    auto* an = o->add_component<engine::Animator>();
    an->controller = "tile";
    auto* anim = o->add_component<engine::Animation>();
    o->add_component<HexListener>();
    an->set_trigger("fall");
    // Checked with no frame in between: the rule acts inside set_trigger itself.
    EXPECT_TRUE(anim->is_playing());
    EXPECT_EQ(an->state(), "hexfall");
    EXPECT_FALSE(an->is_trigger_set("fall")) << "the rule's transition took the trigger";
    run(1.2f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a:hexfirst", "a:hexyoket"}));
    an->set_bool("sunk", false);
    EXPECT_FALSE(anim->is_playing()) << "a bool rule fires only for its value";
    an->set_bool("sunk", true);
    run(0.5f);
    an->set_bool("sunk", true);  // set again every frame by some callers: the clip goes on
    // A restart would have put the clip time back to 0; it has to stand near 0.5 s.
    EXPECT_GT(anim->clip_time(), 0.4f);
    // 0.5 s + 0.8 s passes the clip's 1 s end, so this play adds its two events to the earlier
    // two.
    run(0.8f);
    EXPECT_EQ(calls().size(), 4u) << "one more full play, not restarted";
}

// --- the game's clip files ---

TEST(anim_GameClips, EveryClipFileLoadsAndTheGameEventsSitWhereCodeExpectsThem) {
    const char* root = std::getenv("PARTYRUN_ASSETS");
    ASSERT_NE(root, nullptr);
    std::map<std::string, engine::anim::Clip> clips;
    for (auto& f : std::filesystem::directory_iterator(std::filesystem::path(root) / "clips")) {
        auto r = engine::anim::load_clip_file(f.path().string());
        ASSERT_TRUE(r.ok()) << r.error;
        // Keyed by file name without extension, the same name a component's clip field uses.
        clips.emplace(f.path().stem().string(), *r.clip);
    }
    // Has to come before the lookups below, because operator[] on a map would quietly insert an
    // empty clip for a missing name.
    for (const char* name : {"countdown", "hexfall", "bombtimer", "loadingpanel"}) ASSERT_TRUE(clips.count(name)) << name;
    EXPECT_NEAR(clips["countdown"].length, 3.2f, 0.05f);
    auto event_time = [&](const std::string& clip, const std::string& method) {
        for (auto& e : clips[clip].events)
            if (e.method == method) return e.time;
        // A missing event gives -1, which the check for at least 0 below turns into a failure.
        return -1.0f;
    };
    const auto& hex = clips["hexfall"];
    EXPECT_GE(event_time("hexfall", "hexfirst"), 0.0f);
    // For a clip of 1.0 s this means before 0.25 s.
    EXPECT_LT(event_time("hexfall", "hexfirst"), 0.25f * hex.length) << "hexfirst near the start";
    EXPECT_FLOAT_EQ(event_time("hexfall", "hexyoket"), hex.length) << "hexyoket at the end";
    EXPECT_FLOAT_EQ(event_time("bombtimer", "bombfunc"), clips["bombtimer"].length);
    EXPECT_FALSE(hex.loop);
}

}  // namespace
