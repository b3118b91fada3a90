/*
 * Fixes the order of callbacks within a frame and the life of objects and components from creation
 * to teardown. The tests drive a Recorder frame by frame and compare the journal, often calling
 * take() first to drop the notes of the setup. Others look at references and lookups right after a
 * change, to separate what happens at once from what waits for the end of the frame.
 */
#include <gmock/gmock.h>

#include "fixture.hpp"

using namespace engine;
using testing_support::Recorder;
using testing_support::WorldTest;
using ::testing::ElementsAre;

// Registered in a single source file because several test files share the header that defines it.
// Scene and prefab JSON can then name it as a type.
ENGINE_COMPONENT(Recorder)

TEST_F(WorldTest, InstantiateAwakesAtOnceAndStartsAfterFieldsAreWritten) {
    write("prefabs/thing.json", R"({"name": "Thing", "components": [{"type": "Recorder", "label": "t"}]})");
    GameObject* o = world->instantiate(world->prefab("prefabs/thing"));
    ASSERT_NE(o, nullptr);
    // The label from the prefab already shows in awake, so template fields are written before it
    // runs, while start waits for the next frame.
    EXPECT_THAT(take(), ElementsAre("t:awake", "t:enable"));
    o->get_component<Recorder>()->value = 7;  // written between instantiate and start
    frame();
    auto j = take();
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j[0], "t:start(value=7)");
}

TEST_F(WorldTest, OneFrameRunsPhysicsStepsThenFrameStepsThenDelayedThenLate) {
    Recorder* r = recorder("a");
    // Uses up the one-time start note, leaving a plain frame to compare.
    frame(0.02f);  // start, one physics step
    take();
    r->invoke("ping", 0);
    frame(0.02f);
    EXPECT_THAT(take(), ElementsAre("a:fixed", "a:update", "a:ping", "a:late"));
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    recorder("a");
    frame(0.05f);  // T = 0.05: two steps (0.02, 0.04)
    auto count = [&] {
        auto j = take();
        return std::count(j.begin(), j.end(), "a:fixed");
    };
    EXPECT_EQ(count(), 2);
    // The 0.01 left over from the first frame is carried on: 0.05 + 0.01 reaches the step due at
    // 0.06.
    frame(0.01f);  // T = 0.06: one more step
    EXPECT_EQ(count(), 1);
    world->set_time_scale(0);
    frame(0.1f);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(world->time().delta, 0.0f);
}

TEST_F(WorldTest, ComponentDestroyedBeforeStartNeverStarts) {
    Recorder* r = recorder("a");
    take();
    world->destroy(r);
    frame();
    // Teardown callbacks come in full even though start never ran, so they must not rely on
    // anything start sets up.
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
}

TEST_F(WorldTest, DisabledComponentStartsOnlyWhenEnabled) {
    Recorder* r = recorder("a");
    r->set_enabled(false);
    run(0.1f);
    auto j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:start(value=0)"), 0);
    r->set_enabled(true);
    frame();
    j = take();
    // Enable is noted during set_enabled itself, before the frame that runs the delayed start.
    EXPECT_EQ(j[0], "a:enable");
    EXPECT_EQ(j[1], "a:start(value=0)");
}

TEST_F(WorldTest, DestroyIsDeferredButReferencesEmptyAtOnce) {
    Recorder* r = recorder("a");
    frame();
    take();
    Ref<GameObject> ref = &r->game_object();
    Ref<Recorder> cref = r;
    world->destroy(&r->game_object());
    // The object is torn down at the end of the frame, but a Ref already reads as empty and
    // lookups skip it.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(world->find("a"), nullptr);
    EXPECT_EQ(world->find_object_of_type<Recorder>(), nullptr);
    frame();
    // No more frame steps after the destroy call; the teardown callbacks run at the end of the frame.
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildren) {
    Recorder* parent = recorder("p");
    Recorder* child = recorder("c");
    child->game_object().set_parent(&parent->game_object());
    Ref<Recorder> c = child;
    world->destroy(&parent->game_object());
    frame();
    EXPECT_FALSE(c);
    EXPECT_EQ(world->objects().size(), 0u);
}

TEST_F(WorldTest, TimedDestroyFiresAfterItsDelayEvenWhenInactive) {
    Recorder* r = recorder("a");
    Ref<GameObject> ref = &r->game_object();
    world->destroy(&r->game_object(), 0.5f);
    r->game_object().set_active(false);
    // Stops short of the 0.5 delay; the next run brings the total to 0.55 and passes it.
    run(0.45f);
    EXPECT_TRUE(ref);
    run(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, FindByTypeSkipsInactiveObjectsAndSeesActivationAtOnce) {
    Recorder* r = recorder("a");
    r->game_object().set_active(false);
    EXPECT_EQ(world->find_object_of_type<Recorder>(), nullptr);
    r->game_object().set_active(true);
    EXPECT_EQ(world->find_object_of_type<Recorder>(), r);
    r->set_enabled(false);  // a disabled component on an active object still counts
    EXPECT_EQ(world->find_object_of_type<Recorder>(), r);
}

TEST_F(WorldTest, ChildPathLooksThroughInactiveChildren) {
    GameObject* a = world->create_object("a");
    GameObject* b = world->create_object("b", a);
    GameObject* c = world->create_object("c.001", b);
    b->set_active(false);
    // Only the slash splits the path, so the dot in "c.001" is part of the name.
    EXPECT_EQ(a->find_child("b/c.001"), c);
    EXPECT_EQ(a->find_child("b/x"), nullptr);
    EXPECT_FALSE(c->active_in_hierarchy());
}

TEST_F(WorldTest, DeactivationDisablesAndReactivationEnablesAgain) {
    Recorder* r = recorder("a");
    frame();
    take();
    r->game_object().set_active(false);
    r->game_object().set_active(true);
    // Both notes appear without a frame in between, and start is not repeated.
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:enable"));
}
