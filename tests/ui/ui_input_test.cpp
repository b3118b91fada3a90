// Pointer routing and clicks: presses reach the top-most interactable element, a release over
// the pressed button clicks it once, locked groups take nothing, script clicks find buttons by name.
#include <functional>

#include "engine/input/input_script.hpp"
#include "engine/ui/canvas_group.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace ui_testing {

// Scenes name UiProbe by its type string and reach onplay and onshop through its reflect(). The
// scroll scene uses the same type without repeating this line.
ENGINE_COMPONENT(UiProbe)

namespace {

using engine::Vec2;
using Strings = std::vector<std::string>;

// A 200x80 "Play" button in the middle of a 1280x720 screen (x 540..740, y 320..400) with an
// icon child, a cover panel (inactive) over it and a receiver of the onClick call.
const char* kMenu = R"([
  {"name": "Receiver", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "children": [
    {"name": "Play", "components": [
      {"type": "UiRect", "anchor": "center", "size": [200, 80]},
      {"type": "Image", "color": "#37b24d", "shape": "rounded"},
      {"type": "Button", "onClick": [{"target": "Receiver", "component": "UiProbe", "method": "onplay"}]},
      {"type": "UiProbe"}],
     "children": [
      {"name": "Icon", "components": [{"type": "UiRect", "anchor": "left", "offset": [30, 0], "size": [40, 40]},
                                      {"type": "Image", "shape": "circle"}]}]},
    {"name": "Cover", "active": false, "components": [
      {"type": "UiRect", "anchor": "stretch"}, {"type": "Image", "color": "#00000080"}]}
  ]}
])";

// Inside Play but clear of the icon, which spans x 550..590 and y 340..380. kIcon is the middle of
// that icon, and kOutside misses the button altogether.
const Vec2 kCentre{640, 360};
const Vec2 kIcon{570, 360};
const Vec2 kOutside{100, 100};

class ButtonTest : public UiTest {
protected:
    // The base SetUp() must run first because load() needs the world. A failed assertion here
    // makes GoogleTest skip the test body, so tests use play without a null check.
    void SetUp() override {
        UiTest::SetUp();
        load(kMenu);
        play = button("Canvas/Play");
        ASSERT_NE(play, nullptr);
    }

public:
    // Public, like play, because the arrange lambdas in the case table are not members and could
    // not reach protected names.
    engine::GameObject& canvas() { return *world->find("Canvas"); }
    engine::Button* play = nullptr;
};

TEST_F(ButtonTest, PressAndReleaseFireDownThenUpThenOneClick) {
    press(kCentre);
    EXPECT_EQ(take(), (Strings{"Play:enter", "Play:down"}));
    EXPECT_TRUE(play->pressed());
    EXPECT_TRUE(ui->pointer_over_ui(0));
    release(kCentre);
    // The click runs between up and exit. The exit comes although the pointer never moved, because
    // lifting it also ends the hover.
    EXPECT_EQ(take(), (Strings{"Play:up", "Receiver:onplay", "Play:exit"}));
    EXPECT_EQ(play->click_count(), 1);
    EXPECT_FALSE(play->pressed());
    // Nothing more happens on later frames.
    frame();
    frame();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(play->click_count(), 1);
}

// Both phases are queued before a single frame, and neither may be lost or merged: the journal
// must match that of a press and release spread over two frames.
TEST_F(ButtonTest, TapDownAndUpWithinOneFrameStillClicks) {
    input->feed_pointer(0, kCentre, engine::PointerPhase::Down);
    input->feed_pointer(0, kCentre, engine::PointerPhase::Up);
    frame();
    EXPECT_EQ(take(), (Strings{"Play:enter", "Play:down", "Play:up", "Receiver:onplay", "Play:exit"}));
}

// Leaving the button does not cancel the press. What counts is where the release happens, so
// coming back before letting go still clicks.
TEST_F(ButtonTest, SlidingOffAndBackOnReportsExitAndEnter) {
    press(kCentre);
    drag(kOutside);
    drag(kCentre);
    release(kCentre);
    EXPECT_EQ(take(), (Strings{"Play:enter", "Play:down", "Play:exit", "Play:enter", "Play:up", "Receiver:onplay",
                               "Play:exit"}));
}

// One row of the click table: arrange changes the scene, then the pointer goes down at one point
// and up at another, and clicks is the expected count.
struct ClickCase {
    const char* name;
    std::function<void(ButtonTest&)> arrange;
    Vec2 down, up;
    int clicks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonCases : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonCases, ClickOnlyWhenPressedAndReleasedOverAnInteractableButton) {
    const ClickCase& c = GetParam();
    c.arrange(*this);
    // Gives the arranged change a frame to take effect. The take() after it drops whatever that
    // frame logged, so the journal below holds just the press and release.
    frame();
    take();
    press(c.down);
    release(c.up);
    EXPECT_EQ(play->click_count(), c.clicks);
    Strings j = take();
    bool called = std::find(j.begin(), j.end(), "Receiver:onplay") != j.end();
    // The button's own counter and the onClick call must agree, so a click that is counted but not
    // delivered fails, and so does the reverse.
    EXPECT_EQ(called, c.clicks > 0);
}

void nothing(ButtonTest&) {}

// The rows pair up around the rules. A press on the icon, which has no Button, goes up to its
// parent and clicks. The Cover panel has no Button either, but it comes later than Play among the
// siblings, so it takes the press and Play gets nothing. A group on Canvas acts on the Play button
// below it: alpha 0 blocks the click while alpha 0.5 still lets it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonCases,
    ::testing::Values(
        ClickCase{"released_elsewhere", nothing, kCentre, kOutside, 0},
        ClickCase{"pressed_elsewhere", nothing, kOutside, kCentre, 0},
        ClickCase{"on_the_icon_bubbles_to_the_button", nothing, kIcon, kIcon, 1},
        ClickCase{"button_not_interactable", [](ButtonTest& t) { t.play->set_interactable(false); }, kCentre,
                  kCentre, 0},
        ClickCase{"button_component_disabled", [](ButtonTest& t) { t.play->set_enabled(false); }, kCentre, kCentre,
                  0},
        ClickCase{"group_not_interactable",
                  [](ButtonTest& t) { t.canvas().add_component<engine::CanvasGroup>()->set_interactable(false); },
                  kCentre, kCentre, 0},
        ClickCase{"group_faded_out",
                  [](ButtonTest& t) { t.canvas().add_component<engine::CanvasGroup>()->set_alpha(0); }, kCentre,
                  kCentre, 0},
        ClickCase{"group_half_faded_still_clicks",
                  [](ButtonTest& t) { t.canvas().add_component<engine::CanvasGroup>()->set_alpha(0.5f); }, kCentre,
                  kCentre, 1},
        ClickCase{"covered_by_a_later_panel",
                  [](ButtonTest& t) { t.canvas().find_child("Cover")->set_active(true); }, kCentre, kCentre, 0},
        ClickCase{"button_object_inactive",
                  [](ButtonTest& t) { t.play->game_object().set_active(false); }, kCentre, kCentre, 0}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

// Stronger than the zero-click row in the table: even enter is withheld, and the service reports
// the pointer as not over the UI, as if the button were not there.
TEST_F(ButtonTest, LockedGroupDeliversNoPointerEventsAtAll) {
    canvas().add_component<engine::CanvasGroup>()->set_interactable(false);
    press(kCentre);
    release(kCentre);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(ui->pointer_over_ui(0));
}

class ScriptClickTest : public ButtonTest {
protected:
    void script(const std::string& json) {
        auto parsed = engine::input::InputScript::parse(json, "test");
        // The message is evaluated on failure only, so errors.front() is not read when the list
        // may be empty. The assertion leaves just this helper; the calling test goes on.
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        input->set_script(engine::input::InputScript(std::move(parsed.events)));
    }
};

TEST_F(ScriptClickTest, ClickByNameReachesTheButtonOnce) {
    script(R"([{"t": 0, "click": "Play"}])");
    frame();
    // A second frame shows that an event at time 0 is used up and does not fire again.
    frame();
    EXPECT_EQ(play->click_count(), 1);
    // No enter, down or up entries: a scripted click goes straight to the button without passing
    // through pointer events.
    EXPECT_EQ(take(), (Strings{"Receiver:onplay"}));
}

// Two failures of different kinds, a button that exists but is locked and a name that is not in
// the scene. Each gives one log line, in script order, and the second frame adds no repeats.
TEST_F(ScriptClickTest, ClickOnALockedOrMissingButtonLogsOneLine) {
    canvas().add_component<engine::CanvasGroup>()->set_interactable(false);
    script(R"([{"t": 0, "click": "Play"}, {"t": 0, "click": "Nowhere"}])");
    frame();
    frame();
    EXPECT_EQ(play->click_count(), 0);
    Strings logs = trace_of("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("click 'Play'"), std::string::npos) << logs[0];
    EXPECT_NE(logs[1].find("click 'Nowhere'"), std::string::npos) << logs[1];
}

// Calls the click function directly with a full path. No frame is run, so the count must rise
// within the call itself.
TEST_F(ScriptClickTest, ClickByPathPicksThatButton) {
    EXPECT_TRUE(engine::click_named_button(*world, "Canvas/Play"));
    EXPECT_EQ(play->click_count(), 1);
}

// The file is written by hand under another name, and the mistake must show up in world->error()
// with the offending type name, without any click on the button.
TEST_F(ButtonTest, UnknownComponentTypeInOnClickIsALoadError) {
    std::ofstream(dir / "bad.json") << R"({"name": "bad", "objects": [{"name": "B", "components": [
        {"type": "Button", "onClick": [{"target": "B", "component": "NoSuchType", "method": "x"}]}]}]})";
    world->load_scene_file((dir / "bad.json").string());
    frame();
    EXPECT_NE(world->error().find("NoSuchType"), std::string::npos) << world->error();
}

}  // namespace
}  // namespace ui_testing
