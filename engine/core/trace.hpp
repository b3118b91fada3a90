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

namespace engine {

class Trace {
public:
    using Fields = nlohmann::ordered_json;

    // Opens the output file; returns false with a reason when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // Events also go to an in-memory observer (tests read them there).
    void set_observer(std::function<void(const std::string& line)> observer) { observer_ = std::move(observer); }
    bool enabled() const { return out_.is_open() || bool(observer_); }
    void set_clock(double game_time, uint64_t frame) { t_ = game_time; f_ = frame; }
    // Writes one event; `fields` must be an object (or null for none).
    void emit(std::string_view ev, const Fields& fields = nullptr);
    void close();

private:
    std::ofstream out_;
    std::function<void(const std::string&)> observer_;
    double t_ = 0;
    uint64_t f_ = 0;
};

}  // namespace engine
