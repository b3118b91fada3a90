/*
 * Turns each event into one line of JSON and hands the same text to the output file, the observer
 * and the listeners, in that order. Time and frame come from the last set_clock call.
 */
#include "engine/core/trace.hpp"

#include <cmath>

namespace engine {

bool Trace::open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write trace file '" + path + "'";
        return false;
    }
    return true;
}

void Trace::emit(std::string_view ev, const Fields& fields) {
    if (!enabled()) return;
    Fields line;
    // Times are rounded to microseconds so the text stays short and stable.
    line["t"] = std::round(t_ * 1e6) / 1e6;
    line["f"] = f_;
    line["ev"] = ev;
    // Fields go in after the three standard keys, so a field named like one of them replaces its
    // value.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Compact output keeps an event on one line, and invalid UTF-8 is replaced instead of
    // throwing.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (out_.is_open()) out_ << text << '\n';
    if (observer_) observer_(text);
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].second(text);
}

int Trace::add_listener(Observer listener) {
    // Ids start at 1 and are not reused after a removal.
    listeners_.emplace_back(++next_listener_, std::move(listener));
    return next_listener_;
}

void Trace::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Trace::close() {
    if (out_.is_open()) out_.close();
}

}  // namespace engine
