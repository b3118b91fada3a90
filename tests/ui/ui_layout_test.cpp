// Where UiRects land: anchors, pivots, nesting, scale and the screen's UI scale.
#include <algorithm>

#include "engine/ui/ui_rect.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace ui_testing {
namespace {

using engine::ScreenRect;
using engine::Vec2;

// Offsets use +y up while the expected rectangle uses +y down, so a negative y offset moves an
// element down the window. The pivot is a fraction of the element, with (0, 1) its top-left
// corner.
struct PlaceCase {
    const char* anchor;
    Vec2 offset;
    Vec2 pivot;
    ScreenRect expect;  // window pixels (+y down) on a 1280x720 parent, element 100x50
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.anchor; }

class PlaceCases : public UiTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceCases, ElementHangsFromItsAnchorPoint) {
    const PlaceCase& c = GetParam();
    // A bare object with no scene and no frame: place() is called directly with the parent
    // rectangle, so the case checks the placement arithmetic alone.
    auto* o = world->create_object("e");
    auto* r = o->add_component<engine::UiRect>();
    r->set_anchor(c.anchor);
    r->offset = c.offset;
    r->size = {100, 50};
    r->pivot = c.pivot;
    ScreenRect got = r->place({0, 0, 1280, 720}, {1, 1}, {1, 1});
    EXPECT_FLOAT_EQ(got.x, c.expect.x);
    EXPECT_FLOAT_EQ(got.y, c.expect.y);
    EXPECT_FLOAT_EQ(got.w, c.expect.w);
    EXPECT_FLOAT_EQ(got.h, c.expect.h);
}

// In the centred bottom-left row, the anchor is (0, 720) and the offset leads to (150, 570).
// Taking off half the 100x50 size gives a corner at (100, 545). In the right row the pivot is the
// right edge, so x is 1280 - 10 - 100 = 1170. Stretch ignores the size and fills the parent, while
// bottom-stretch takes the parent's width but keeps its own height of 50, giving y = 720 - 50 =
// 670.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PlaceCases,
    ::testing::Values(PlaceCase{"center", {0, 0}, {0.5f, 0.5f}, {590, 335, 100, 50}},
                      PlaceCase{"top-left", {20, -30}, {0, 1}, {20, 30, 100, 50}},
                      PlaceCase{"top", {0, -24}, {0.5f, 1}, {590, 24, 100, 50}},
                      PlaceCase{"bottom-left", {150, 150}, {0.5f, 0.5f}, {100, 545, 100, 50}},
                      PlaceCase{"bottom-right", {-130, 130}, {0.5f, 0.5f}, {1100, 565, 100, 50}},
                      PlaceCase{"right", {-10, 0}, {1, 0.5f}, {1170, 335, 100, 50}},
                      PlaceCase{"stretch", {0, 0}, {0.5f, 0.5f}, {0, 0, 1280, 720}},
                      PlaceCase{"bottom-stretch", {0, 0}, {0.5f, 0}, {0, 670, 1280, 50}}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so the dashes of
        // the anchor names have to go.
        std::string n = i.param.anchor;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST_F(UiTest, UnknownAnchorKeepsTheOldOneAndLogs) {
    auto* r = world->create_object("e")->add_component<engine::UiRect>();
    r->set_anchor("top-left");
    r->set_anchor("upper-left");
    EXPECT_EQ(r->anchor_kind(), engine::UiAnchor::TopLeft);
    // load() is not used here, so nothing has cleared the trace and this counts the log lines
    // since the observer was attached.
    EXPECT_EQ(trace_of("log").size(), 1u);
}

// The panel covers x 100..500 from y 100. The badge hangs from its top-right corner at (500, 100):
// the offset of -10 doubles to 20 px, putting its right edge at 480 and its top at 120, and its 20
// px side becomes 40.
TEST_F(UiTest, ChildrenNestInTheirParentAndScaleWithIt) {
    load(R"([{"name": "Panel", "scale": 2, "components": [
               {"type": "UiRect", "anchor": "top-left", "offset": [100, -100], "size": [200, 100], "pivot": [0, 1]}],
              "children": [{"name": "Badge", "components": [
               {"type": "UiRect", "anchor": "top-right", "offset": [-10, -10], "size": [20, 20], "pivot": [1, 1]}]}]}])");
    auto* panel = world->find("Panel")->get_component<engine::UiRect>();
    auto* badge = world->find("Panel/Badge")->get_component<engine::UiRect>();
    ScreenRect p = panel->screen_rect({1280, 720});
    // The panel's own scale doubles its size, not its offset from the screen corner.
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.w, 400);
    EXPECT_FLOAT_EQ(p.h, 200);
    ScreenRect b = badge->screen_rect({1280, 720});
    // Inside the panel, offsets and sizes are in the panel's (doubled) pixels.
    EXPECT_FLOAT_EQ(b.x + b.w, 100 + 400 - 20);
    EXPECT_FLOAT_EQ(b.y, 100 + 20);
    EXPECT_FLOAT_EQ(b.w, 40);
}

// Turning the screen on its side leaves the scale at 1, and doubling both sides doubles it. No
// pivot is set, so the default centre applies: on the large screen the centre lies 200 px from the
// right edge and half the width is another 100. In portrait the same sum is 100 + 50.
TEST_F(UiTest, PortraitAndLargeScreensKeepTheLayoutProportions) {
    EXPECT_FLOAT_EQ(engine::ui_scale_for({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(engine::ui_scale_for({720, 1280}), 1.0f);
    EXPECT_FLOAT_EQ(engine::ui_scale_for({2560, 1440}), 2.0f);
    auto* r = world->create_object("e")->add_component<engine::UiRect>();
    r->set_anchor("bottom-right");
    r->offset = {-100, 100};
    r->size = {100, 100};
    ScreenRect big = r->screen_rect({2560, 1440});
    EXPECT_FLOAT_EQ(big.x, 2560 - 200 - 100);
    EXPECT_FLOAT_EQ(big.w, 200);
    ScreenRect portrait = r->screen_rect({720, 1280});
    EXPECT_FLOAT_EQ(portrait.x, 720 - 150);
    EXPECT_FLOAT_EQ(portrait.y, 1280 - 150);
}

TEST_F(UiTest, ZeroScaleCollapsesAnElementAndItTakesNoPointer) {
    load(R"([{"name": "Pop", "scale": 0, "components": [
               {"type": "UiRect", "size": [300, 300]}, {"type": "Image"}, {"type": "Button"}]}])");
    EXPECT_EQ(ui->hit_test(*world, {640, 360}), nullptr);
    // No frame runs between this change and the next hit test, so hit_test() must read the current
    // scale and not a layout kept from the last frame.
    world->find("Pop")->transform().set_local_scale({1, 1, 1});
    EXPECT_EQ(ui->hit_test(*world, {640, 360}), world->find("Pop"));
}

}  // namespace
}  // namespace ui_testing
