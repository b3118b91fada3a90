/*
 * Packs recorded input frames into bytes and unpacks them, so add() and read_frames() must agree
 * on each byte. A stored frame is the gap from the last stored frame number, a flag byte, the
 * delta if it changed, an event count and the events. Both ends carry the frame number and delta
 * along, so the bytes can only be read in order from the start of a run. Reading stops at the
 * first value out of range.
 */
#include "engine/input/fed_input.hpp"

#include <cmath>
#include <cstring>

namespace engine::input {

namespace {

// Seven bits per byte, lowest group first, top bit set while more follow: 300 becomes 0xAC 0x02.
void put_varint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// Moves the sign to bit 0 so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
void put_signed(std::string& out, int64_t v) { put_varint(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63)); }

void put_float(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(bits >> (8 * i))));
}

// Whole pixels within a few million store as small integers; anything else as exact floats.
bool whole(float f) { return std::fabs(f) < 4.0e6f && std::nearbyint(f) == f; }

constexpr uint8_t new_delta = 1;
// Sits in the head byte between the kind (bits 0 to 3) and the phase (bit 5 up).
constexpr uint8_t whole_pixels = 0x10;

// Holds the string by reference, so it must outlive the reader. A failed read may have consumed
// bytes, so callers must stop there.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}
    bool done() const { return at_ >= s_.size(); }
    bool byte(uint8_t& b) {
        if (at_ >= s_.size()) return false;
        b = uint8_t(s_[at_++]);
        return true;
    }
    bool varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!byte(b)) return false;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool signed_int(int64_t& v) {
        uint64_t u;
        if (!varint(u)) return false;
        v = int64_t(u >> 1) ^ -int64_t(u & 1);
        return true;
    }
    bool real(float& f) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            bits |= uint32_t(b) << (8 * i);
        }
        std::memcpy(&f, &bits, 4);
        return true;
    }
    bool text(std::string& out, size_t n) {
        // at_ never passes the end, so this subtraction cannot wrap, while at_ + n could.
        if (s_.size() - at_ < n) return false;
        out.assign(s_, at_, n);
        at_ += n;
        return true;
    }

private:
    const std::string& s_;
    size_t at_ = 0;
};

bool read_event(Reader& r, FedEvent& e) {
    uint8_t head;
    if (!r.byte(head)) return false;
    e = FedEvent{};
    e.kind = FedEvent::Kind(head & 0x0f);
    switch (e.kind) {
    case FedEvent::Kind::Key: {
        uint8_t k;
        // Bit 0 is down, the rest the key index: 7 is index 3 pressed.
        if (!r.byte(k) || (k >> 1) >= kKeyCount) return false;
        e.key = Key(k >> 1);
        e.down = k & 1;
        return true;
    }
    case FedEvent::Kind::Pointer: {
        uint8_t phase = head >> 5;
        if (phase > uint8_t(PointerPhase::Cancel)) return false;
        e.phase = PointerPhase(phase);
        int64_t id;
        if (!r.signed_int(id)) return false;
        e.id = int(id);
        if (head & whole_pixels) {
            int64_t x, y;
            if (!r.signed_int(x) || !r.signed_int(y)) return false;
            e.pos = {float(x), float(y)};
            return true;
        }
        return r.real(e.pos.x) && r.real(e.pos.y);
    }
    case FedEvent::Kind::FocusLost: return true;
    case FedEvent::Kind::Screen: return r.real(e.pos.x) && r.real(e.pos.y);
    case FedEvent::Kind::Click: {
        uint64_t n;
        return r.varint(n) && n < 4096 && r.text(e.name, size_t(n));
    }
    }
    return false;
}

}  // namespace

void FrameWriter::add(const FedFrame& f) {
    bool delta_changed = f.delta != last_delta_;
    // A skipped frame leaves last_frame_ alone, so the next gap spans it: 3 then 7 stores 4. Frame
    // numbers must rise, as the reader refuses a gap of 0.
    if (!delta_changed && f.events.empty()) return;
    put_varint(out_, f.frame - last_frame_);
    last_frame_ = f.frame;
    out_.push_back(char(delta_changed ? new_delta : 0));
    if (delta_changed) put_float(out_, f.delta);
    last_delta_ = f.delta;
    put_varint(out_, f.events.size());
    for (const FedEvent& e : f.events) {
        switch (e.kind) {
        case FedEvent::Kind::Key:
            out_.push_back(char(e.kind));
            out_.push_back(char((uint8_t(e.key) << 1) | (e.down ? 1 : 0)));
            break;
        case FedEvent::Kind::Pointer: {
            bool w = whole(e.pos.x) && whole(e.pos.y);
            // A whole-pixel Up gives 1 | 0x10 | (2 << 5) = 0x51.
            out_.push_back(char(uint8_t(e.kind) | (w ? whole_pixels : 0) | (uint8_t(e.phase) << 5)));
            put_signed(out_, e.id);
            if (w) {
                put_signed(out_, int64_t(e.pos.x));
                put_signed(out_, int64_t(e.pos.y));
            } else {
                put_float(out_, e.pos.x);
                put_float(out_, e.pos.y);
            }
            break;
        }
        case FedEvent::Kind::FocusLost: out_.push_back(char(e.kind)); break;
        case FedEvent::Kind::Screen:
            out_.push_back(char(e.kind));
            put_float(out_, e.pos.x);
            put_float(out_, e.pos.y);
            break;
        case FedEvent::Kind::Click:
            out_.push_back(char(e.kind));
            put_varint(out_, e.name.size());
            out_ += e.name;
            break;
        }
    }
}

bool read_frames(const std::string& bytes, std::vector<FedFrame>& frames, std::string& error) {
    frames.clear();
    Reader r(bytes);
    uint64_t frame = 0;
    float delta = 0;
    bool ok = true;
    while (ok && !r.done()) {
        uint64_t gap, count;
        uint8_t flags;
        // Checks run in byte order and stop at the first failure; count is bounded before resize()
        // allocates for it.
        ok = r.varint(gap) && gap > 0 && r.byte(flags) && !(flags & ~new_delta) &&
             (!(flags & new_delta) || r.real(delta)) && r.varint(count) && count <= 100000;
        if (!ok) break;
        FedFrame f;
        frame += gap;
        f.frame = frame;
        f.delta = delta;
        f.events.resize(size_t(count));
        for (FedEvent& e : f.events) ok = ok && read_event(r, e);
        if (ok) frames.push_back(std::move(f));
    }
    if (!ok) {
        // Frames decoded earlier stay in the output. The number is the last frame whose header was
        // read, even if its events failed.
        error = "input frames damaged after frame " + std::to_string(frame);
        return false;
    }
    return true;
}

}  // namespace engine::input
