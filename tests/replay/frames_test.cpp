// The compact form of the recorded input: what goes in comes out, damage is noticed.
#include <gtest/gtest.h>

#include "engine/input/fed_input.hpp"

namespace {

using engine::PointerPhase;
using engine::input::FedEvent;
using engine::input::FedFrame;
using engine::input::Key;

// Encodes input frames with FrameWriter, decodes the bytes with read_frames and compares the
// result with what went in. One test checks that values survive exactly and that idle frames cost
// no space; the other cuts or alters the bytes and expects read_frames to return false.
TEST(RecordedFrames, EveryKindOfInputComesBackExactly) {
    std::vector<FedFrame> in = {
        {1, 1.0f / 60, {FedEvent::screen(1280, 720)}},
        {2, 1.0f / 60, {FedEvent::pointer(11, {322, 504}, PointerPhase::Down), FedEvent::key_event(Key::Space, true)}},
        {3, 0.0173f, {FedEvent::pointer(11, {-3.25f, 1e7f}, PointerPhase::Move)}},   // not whole pixels
        {7, 0.0173f, {FedEvent::pointer(0, {5, 6}, PointerPhase::Up), FedEvent::focus_lost()}},
        {9, 0.25f, {}},                                                              // only a new delta
        {400000, 0.25f, {FedEvent::click("WinCollect"), FedEvent::pointer(3, {1, 2}, PointerPhase::Cancel),
                         FedEvent::key_event(Key::D, false)}},
    };
    engine::input::FrameWriter w;
    // The writer is fed each frame number in turn, as in a real run. Frames not in the list repeat
    // the delta in force, 0.0173 for 4 to 6 and 8, and 0.25 from 10 on, so they hold nothing new
    // and must not come back.
    for (uint64_t f = 1; f <= 400000; ++f) {
        auto it = std::find_if(in.begin(), in.end(), [&](const FedFrame& x) { return x.frame == f; });
        FedFrame frame{f, it != in.end() ? it->delta : (f < 9 ? 0.0173f : 0.25f), {}};
        if (it != in.end()) frame.events = it->events;
        w.add(frame);
    }
    std::vector<FedFrame> out;
    std::string error;
    ASSERT_TRUE(engine::input::read_frames(w.bytes(), out, error)) << error;
    EXPECT_EQ(out, in) << "frames without events or a new delta take no room";
    EXPECT_LT(w.bytes().size(), 120u);
}

TEST(RecordedFrames, DamagedBytesAreReportedNotGuessed) {
    engine::input::FrameWriter w;
    w.add({1, 1.0f / 60, {FedEvent::click("Play")}});
    const size_t first_frame = w.bytes().size();  // a cut here is a shorter recording (the file's checksum tells)
    w.add({2, 1.0f / 60, {FedEvent::pointer(1, {10, 10}, PointerPhase::Down)}});
    std::vector<FedFrame> out;
    std::string error;
    // Tries the non-empty proper prefixes, so cuts fall inside both the first and the second
    // frame.
    for (size_t cut = 1; cut < w.bytes().size(); ++cut) {
        if (cut == first_frame) continue;
        EXPECT_FALSE(engine::input::read_frames(w.bytes().substr(0, cut), out, error)) << "cut at " << cut;
        EXPECT_NE(error.find("damaged"), std::string::npos);
    }
    std::string bad = w.bytes();
    bad[0] = 0;  // a frame gap of zero never happens
    EXPECT_FALSE(engine::input::read_frames(bad, out, error));
}

}  // namespace
