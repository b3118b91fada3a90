#pragma once
// The advertising settings of the build (assets/config/ads.json): unit identifiers,
// test mode, test device, child-directed tag and banner position. Both ad wrappers
// read them when they are created, so no identifier lives in code or scene files.
#include <string>

namespace engine {
class World;
}

namespace game {

struct AdSettings {
    std::string banner_unit;
    std::string interstitial_unit;
    std::string rewarded_unit;
    bool test_mode = false;
    std::string test_device;
    bool child_directed = false;
    std::string banner_position = "bottom";
};

// Reads `file` (relative to the assets folder) over `out`. A missing or bad file is one
// log line naming the file and the reason; `out` then keeps what it had.
bool read_ad_settings(engine::World& w, const std::string& file, AdSettings& out);

// Leading and trailing white space removed.
std::string trimmed(const std::string& s);

}  // namespace game
