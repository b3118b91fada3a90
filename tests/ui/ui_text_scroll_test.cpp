// Text changes in the trace, the input field's limit and the snapping scroll list.
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "engine/ui/text.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace ui_testing {
namespace {

using engine::Vec2;
using Strings = std::vector<std::string>;

// Setting the same text again is silent, but going back to the text the scene was loaded with
// counts as a change. load() has already cleared the trace, so the first "0/8" is not among the
// lines.
TEST_F(UiTest, SetTextEmitsOneTraceLinePerChange) {
    load(R"([{"name": "Count", "components": [{"type": "UiRect"}, {"type": "Text", "text": "0/8"}]}])");
    auto* t = world->find("Count")->get_component<engine::Text>();
    t->set_text("1/8");
    t->set_text("1/8");
    t->set_text("0/8");
    Strings lines = trace_of("text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("object":"Count","value":"1/8")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("value":"0/8")"), std::string::npos) << lines[1];
    EXPECT_EQ(t->text(), "0/8");
}

TEST_F(UiTest, InputFieldCutsAtItsLimitInCharactersAndShowsThroughItsText) {
    load(R"([{"name": "Name", "components": [{"type": "UiRect"}, {"type": "InputField", "characterLimit": 4,
               "placeholder": "name"}],
              "children": [{"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text"}]}]}])");
    auto* field = world->find("Name")->get_component<engine::InputField>();
    auto* label = world->find("Name/Label")->get_component<engine::Text>();
    // While the field is empty its child Text shows the placeholder.
    EXPECT_EQ(label->text(), "name");
    field->set_text("Zoë123");
    // The ë takes two bytes in UTF-8, so this result is four characters but five bytes. A limit
    // counted in bytes would stop at "Zoë".
    EXPECT_EQ(field->text(), "Zoë1");
    EXPECT_EQ(label->text(), "Zoë1");
}

// Three 300 px panels in a list centred on the screen; each panel holds a button.
const char* kShop = R"([
  {"name": "Receiver", "components": [{"type": "UiProbe"}]},
  {"name": "Shop", "components": [{"type": "UiRect", "size": [300, 400]},
                                  {"type": "ScrollSnap", "panelCount": 3, "panelWidth": 300}],
   "children": [
    {"name": "P0", "components": [{"type": "UiRect", "size": [280, 380]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Receiver", "method": "onshop"}]}]},
    {"name": "P1", "components": [{"type": "UiRect", "size": [280, 380]}, {"type": "Image"}]},
    {"name": "P2", "components": [{"type": "UiRect", "size": [280, 380]}, {"type": "Image"}]}]}
])";

// Counts the frames in which the list reports a change (it runs after the list's update).
class ChangeCounter : public engine::Component {
public:
    engine::ScrollSnap* list = nullptr;
    int changes = 0;
    // changed() holds for one update per change, so adding one per frame counts the changes. The
    // null check covers a counter that has not been given its list yet.
    void update() override {
        if (list && list->changed()) ++changes;
    }
};
ENGINE_COMPONENT(ChangeCounter)

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        load(kShop);
        list = world->find("Shop")->get_component<engine::ScrollSnap>();
        ASSERT_NE(list, nullptr);
        // Created after load() has run its first frame, so nothing from the list's start-up is
        // counted.
        counter = world->create_object("counter")->add_component<ChangeCounter>();
        counter->list = list;
    }
    // The product is cut to a whole number of frames: 1.5 s gives 90.
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) frame();
    }
    engine::ScrollSnap* list = nullptr;
    ChangeCounter* counter = nullptr;
};

// Half of a 300 px panel is 150, so 200 px is enough to move on by one.
TEST_F(ScrollTest, DragSnapsToTheNearestPanelAndReportsChangedOnce) {
    press({640, 360});
    drag({500, 360});
    drag({440, 362});  // 200 px left: two thirds of a panel
    release({440, 362});
    run(1.5f);
    EXPECT_EQ(list->snapped_index(), 1);
    EXPECT_EQ(counter->changes, 1);
    // Panel 1 now sits where panel 0 was.
    EXPECT_FLOAT_EQ(world->find("Shop/P1")->get_component<engine::UiRect>()->offset.x, 0);
    // A drag does not click the button it started on.
    EXPECT_TRUE(take().empty());
}

// 80 px is short of the 150 px halfway mark. The return to the same panel must not be reported as
// a change.
TEST_F(ScrollTest, ShortDragSnapsBackWithoutAChange) {
    press({640, 360});
    drag({560, 360});
    release({560, 360});
    run(1.0f);
    EXPECT_EQ(list->snapped_index(), 0);
    EXPECT_EQ(counter->changes, 0);
}

// The two setters differ on purpose: a glide to panel 2 reports one change on arrival, while the
// jump back to panel 0 reports none, so the counter stays at 1.
TEST_F(ScrollTest, TargetGlidesWithOneChangeAndCurrentJumpsWithNone) {
    list->set_target_panel(2);
    run(1.5f);
    EXPECT_EQ(list->snapped_index(), 2);
    EXPECT_EQ(counter->changes, 1);
    list->set_current_panel(0);
    run(0.5f);
    EXPECT_EQ(list->snapped_index(), 0);
    EXPECT_EQ(counter->changes, 1);
    EXPECT_EQ(list->nearest_panel(), 0);
}

// The pointer drifts by 2 px and 1 px between down and up. So small a move must not be taken for a
// drag, which would swallow the click. P0 carries no probe, so the receiver's line is the only
// one.
TEST_F(ScrollTest, TapOnAPanelButtonStillClicks) {
    press({640, 360});
    release({642, 361});
    EXPECT_EQ(take(), (Strings{"Receiver:onshop"}));
}

// With a time scale of 0 the list must still advance, so its glide cannot depend on scaled game
// time.
TEST_F(ScrollTest, ListGlidesWhileTheGameIsPaused) {
    world->set_time_scale(0);
    list->set_target_panel(1);
    run(1.5f);
    EXPECT_EQ(list->snapped_index(), 1);
}

}  // namespace
}  // namespace ui_testing
