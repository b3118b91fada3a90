#pragma once
// The run's event trace: JSON Lines, one event per line, each with the game
// time `t`, the frame `f` and the event kind `ev`. Event kinds are listed in
// docs/trace.md.
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
public:
    using Fields = nlohmann::ordered_json;

    // Opens the output file; returns false with a reason when it cannot be written.
    bool open(const std::string& path, std::string& error);
    using Observer = std::function<void(const std::string& line)>;
    // Events also go to an in-memory observer (tests read them there).
    void set_observer(Observer observer) { observer_ = std::move(observer); }
    // Further readers of the events (the replay recorder, the level report), called after the
    // observer in the order they were added; the id removes one again.
    int add_listener(Observer listener);
    void remove_listener(int id);
    bool enabled() const { return out_.is_open() || bool(observer_) || !listeners_.empty(); }
    void set_clock(double game_time, uint64_t frame) { t_ = game_time; f_ = frame; }
    // Writes one event; `fields` must be an object (or null for none).
    void emit(std::string_view ev, const Fields& fields = nullptr);
    void close();

private:
    std::ofstream out_;
    Observer observer_;
    std::vector<std::pair<int, Observer>> listeners_;
    int next_listener_ = 0;
    double t_ = 0;
    uint64_t f_ = 0;
};

}  // namespace engine
