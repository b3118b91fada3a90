/*
 * Drives the scroll logic on its own, without a world, scene or rendering, by calling its pointer
 * methods and stepping update() by hand. Content offset runs from 0 at the first panel to -1280 at
 * the fifth, and a dragged list follows the pointer within those ends. On release it picks the
 * nearest panel as target, and later updates glide there and raise the changed flag if the snapped
 * panel is a new one. Many offsets are compared exactly, so a finished glide has to land on its
 * panel and not merely close to it.
 */
#include <gtest/gtest.h>

#include "engine/ui/snap_scroll.hpp"

namespace engine::ui {
namespace {

// Five 300 px panels 20 px apart: one panel is 320 px of content.
class uilogic_SnapScroll : public ::testing::Test {
protected:
    // Static so that the list member can be initialised from it. Panel i rests at an offset of
    // -320 * i.
    static SnapScrollConfig config() {
        SnapScrollConfig c;
        c.panel_count = 5;
        c.panel_width = 300;
        c.spacing = 20;
        c.snap_speed = 12;
        return c;
    }

    // Ends with the pointer up and no update, so a test can look at the offset and the chosen
    // target before the glide starts.
    void drag(float from_x, float to_x) {
        list.pointer_down({from_x, 400});
        list.pointer_move({(from_x + to_x) / 2, 410});
        list.pointer_move({to_x, 420});
        list.pointer_up({to_x, 420});
    }

    // Runs frames of 1/60 s; returns how many of them raised the changed flag.
    int run_for(float seconds) {
        int changes = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            list.update(1.0f / 60.0f);
            changes += list.changed() ? 1 : 0;
        }
        return changes;
    }

    SnapScroll list{config()};
};

TEST_F(uilogic_SnapScroll, DragPastHalfAPanelSnapsToTheNext) {
    // Half a step is 160 px, so 170 passes it and the 150 used in the next test does not.
    drag(600, 600 - 170);
    EXPECT_EQ(list.content_offset(), -170.0f) << "the content follows the finger";
    EXPECT_EQ(list.target_panel(), 1);
    EXPECT_EQ(run_for(2.0f), 1);
    EXPECT_EQ(list.snapped_index(), 1);
    EXPECT_EQ(list.content_offset(), -320.0f);
    // And back the other way past half.
    drag(300, 300 + 200);
    // From -320 the drag leads to -120, which is nearer to 0 than to -320.
    EXPECT_EQ(run_for(2.0f), 1);
    EXPECT_EQ(list.snapped_index(), 0);
}

TEST_F(uilogic_SnapScroll, SmallDragSnapsBack) {
    drag(600, 600 - 150);
    EXPECT_EQ(list.target_panel(), 0);
    EXPECT_EQ(run_for(2.0f), 0) << "settling on the same panel is no change";
    EXPECT_EQ(list.snapped_index(), 0);
    EXPECT_EQ(list.content_offset(), 0.0f);
}

// Both ways of moving are limited: a drag stops at the first or last panel however far the pointer
// goes, and a panel index out of range is pulled to the nearest valid one, 99 to 4 and -3 to 0.
TEST_F(uilogic_SnapScroll, EndsClamp) {
    drag(600, 1200);
    EXPECT_EQ(list.content_offset(), 0.0f) << "no scrolling before the first panel";
    drag(1200, -5000);
    EXPECT_EQ(list.content_offset(), -4 * 320.0f);
    EXPECT_EQ(list.nearest_panel(), 4);
    EXPECT_EQ(run_for(1.0f), 1);
    EXPECT_EQ(list.snapped_index(), 4);
    list.set_target_panel(99);
    EXPECT_EQ(list.target_panel(), 4);
    list.set_current_panel(-3);
    EXPECT_EQ(list.snapped_index(), 0);
}

TEST_F(uilogic_SnapScroll, ChangedIsRaisedInOneUpdatePerChange) {
    drag(600, 250);  // 350 px: panel 1
    EXPECT_EQ(run_for(1.0f), 1);
    // From -320 another 350 px gives -670, and the nearest rest position is -640.
    drag(600, 250);  // panel 2
    int frames_until_change = 0;
    // The cap of 600 frames turns a change that never comes into a failed assertion instead of an
    // endless loop.
    while (!list.changed() && frames_until_change < 600) {
        list.update(1.0f / 60.0f);
        ++frames_until_change;
    }
    ASSERT_TRUE(list.changed());
    EXPECT_EQ(list.snapped_index(), 2);
    // The flag would otherwise stay up until the next update. Clearing it by hand must not make
    // the same change be reported again later.
    list.clear_changed();
    EXPECT_FALSE(list.changed());
    EXPECT_EQ(run_for(1.0f), 0);
}

// Panel 3 rests at -960. The loop runs 120 frames, well past the arrival, so the bounds allow
// equality: the offset stands still once it is there.
TEST_F(uilogic_SnapScroll, SetTargetGlidesThere) {
    list.set_target_panel(3);
    list.update(1.0f / 60.0f);
    const float after_one = list.content_offset();
    EXPECT_LT(after_one, 0.0f);
    EXPECT_GT(after_one, -960.0f) << "a glide, not a jump";
    EXPECT_TRUE(list.gliding());
    EXPECT_EQ(list.snapped_index(), 0) << "not there yet";
    float previous = after_one;
    int changes = 0;
    for (int i = 0; i < 120; ++i) {
        list.update(1.0f / 60.0f);
        EXPECT_LE(list.content_offset(), previous) << "the glide never turns back";
        EXPECT_GE(list.content_offset(), -960.0f) << "nor overshoots";
        previous = list.content_offset();
        changes += list.changed();
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.content_offset(), -960.0f);
    EXPECT_EQ(list.snapped_index(), 3);
    EXPECT_FALSE(list.gliding());
}

// A caller that wants the list to move while the game is paused must therefore pass a delta that
// is not scaled to zero.
TEST_F(uilogic_SnapScroll, ZeroDeltaFreezesTheGlide) {
    list.set_target_panel(2);
    for (int i = 0; i < 10; ++i) list.update(0.0f);
    EXPECT_EQ(list.content_offset(), 0.0f);
}

// The new position holds at once, before any update, and the frames that follow do not report it.
TEST_F(uilogic_SnapScroll, SetCurrentJumpsWithoutAChange) {
    list.set_current_panel(3);
    EXPECT_EQ(list.content_offset(), -960.0f);
    EXPECT_EQ(list.snapped_index(), 3);
    EXPECT_EQ(list.nearest_panel(), 3);
    EXPECT_EQ(run_for(0.5f), 0);
}

TEST_F(uilogic_SnapScroll, ResetReturnsToTheStartingPanel) {
    list.set_starting_panel(2);
    drag(600, 0);
    run_for(1.0f);
    list.reset();
    EXPECT_EQ(list.snapped_index(), 2);
    EXPECT_EQ(list.content_offset(), -640.0f);

    SnapScrollConfig c = config();
    // A starting panel given in the config applies from construction, with no reset() needed: 4 *
    // 320 = 1280.
    c.starting_panel = 4;
    SnapScroll other(c);
    EXPECT_EQ(other.snapped_index(), 4);
    EXPECT_EQ(other.content_offset(), -1280.0f);
}

// Six frames into the glide a press catches the content wherever it is. It stays there through 30
// updates although the pointer does not move, and the release aims for the nearest panel, dropping
// the earlier target of 4.
TEST_F(uilogic_SnapScroll, PressingDuringAGlideHoldsTheContent) {
    list.set_target_panel(4);
    run_for(0.1f);
    const float held = list.content_offset();
    list.pointer_down({500, 400});
    run_for(0.5f);
    EXPECT_EQ(list.content_offset(), held);
    EXPECT_TRUE(list.dragging());
    list.pointer_up({500, 400});
    EXPECT_EQ(list.target_panel(), list.nearest_panel());
}

}  // namespace
}  // namespace engine::ui
