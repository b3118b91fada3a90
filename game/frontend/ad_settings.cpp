/*
 * Loads advertising settings by parsing a JSON file under the assets root into a working copy of
 * the caller's settings, which is handed back only once every key it looks for has passed its type
 * check. A key that is left out keeps the caller's value, so defaults can be filled in before the
 * call. The white-space helper is independent of the loading.
 */
#include "game/frontend/ad_settings.hpp"

#include <fstream>

#include "engine/core/world.hpp"

namespace game {

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    // A string of nothing but white space stops here; substr() would throw on npos.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool read_ad_settings(engine::World& w, const std::string& file, AdSettings& out) {
    std::string path = w.assets_root() + "/" + file;
    std::ifstream in(path);
    auto fail = [&](const std::string& why) {
        w.log("ads settings " + file + ": " + why);
        return false;
    };
    if (!in) return fail("cannot be read");
    // The false argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
    AdSettings s = out;
    try {
        if (j.contains("units")) {
            const auto& u = j.at("units");
            s.banner_unit = u.value("banner", s.banner_unit);
            s.interstitial_unit = u.value("interstitial", s.interstitial_unit);
            s.rewarded_unit = u.value("rewarded", s.rewarded_unit);
        }
        s.test_mode = j.value("test_mode", s.test_mode);
        s.test_device = j.value("test_device", s.test_device);
        s.child_directed = j.value("child_directed", s.child_directed);
        s.banner_position = j.value("banner_position", s.banner_position);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("wrong type: ") + e.what());
    }
    out = s;
    return true;
}

}  // namespace game
