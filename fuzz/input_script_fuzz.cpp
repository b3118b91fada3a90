// Bytes as an input script: parse never throws, and whatever it keeps plays into a stick
// whose axes stay inside [-1, 1] (stick, keys and script are combined per axis).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/input/input_script.hpp"
#include "engine/input/virtual_stick.hpp"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "input script fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::input;
    ScriptParseResult parsed = InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    InputScript script(std::move(parsed.events));
    VirtualStick stick;
    auto frame = [&](double time) {
        stick.begin_frame();
        script.apply_until(time, stick);
        const InputState& s = stick.end_frame();
        check(!std::isnan(s.horizontal) && !std::isnan(s.vertical), "an axis reads NaN");
        check(std::fabs(s.horizontal) <= 1.0f + 1e-5f && std::fabs(s.vertical) <= 1.0f + 1e-5f,
              "an axis leaves [-1, 1]");
    };
    // One frame at each event time, then one with nothing due so lifted fingers are dropped.
    std::vector<double> times;
    for (const ScriptEvent& e : script.events())
        if (times.empty() || e.t != times.back()) times.push_back(e.t);
    for (double t : times) {
        frame(t);
        frame(t);
    }
    check(script.finished(), "every event is applied once its time has passed");
    return 0;
}
