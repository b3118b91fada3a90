/*
 * Checks the simulation block and copies its values into a SimConfig, all or nothing.
 * read_sim_config() rejects unknown keys first, then range-checks each number through number(),
 * then takes the seed and the flag. It works on a copy and assigns it to the caller's object only
 * at the end, so a bad value leaves the settings as they were.
 */
#include "engine/ads/sim_config.hpp"

namespace engine::ads {

namespace {

// A missing key counts as success and leaves `out` alone. Both limits are allowed: a fill_rate of
// 1 passes, while 1.5 fails with "expected a number from 0.000000 to 1.000000".
bool number(const nlohmann::json& b, const char* key, double lo, double hi, double& out, std::string& error) {
    if (!b.contains(key)) return true;
    const auto& v = b[key];
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
        error = std::string("simulation.") + key + ": expected a number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = v.get<double>();
    return true;
}

}  // namespace

bool read_sim_config(const nlohmann::json& b, SimConfig& out, std::string& error) {
    if (b.is_null()) return true;
    if (!b.is_object()) {
        error = "simulation: expected an object";
        return false;
    }
    static const char* known[] = {"latency_seconds", "fill_rate", "seed", "interstitial_seconds", "rewarded_seconds",
                                  "auto_close", "linger_seconds", "banner_height"};
    for (auto it = b.begin(); it != b.end(); ++it) {
        // Keys with a leading underscore are accepted and ignored.
        if (it.key().starts_with("_")) continue;
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            error = "simulation." + it.key() + ": unknown key";
            return false;
        }
    }
    SimConfig c = out;
    // number() writes a double, so the float field goes through a local.
    double banner = c.banner_height;
    if (!number(b, "latency_seconds", 0, 600, c.latency_seconds, error) ||
        !number(b, "fill_rate", 0, 1, c.fill_rate, error) ||
        !number(b, "interstitial_seconds", 0, 600, c.interstitial_seconds, error) ||
        !number(b, "rewarded_seconds", 0, 600, c.rewarded_seconds, error) ||
        !number(b, "linger_seconds", 0, 600, c.linger_seconds, error) ||
        !number(b, "banner_height", 16, 400, banner, error))
        return false;
    c.banner_height = float(banner);
    if (b.contains("seed")) {
        // The second test admits a non-negative value stored as a signed integer, as JSON built in
        // code can be; 1.0 is a float and is refused.
        if (!b["seed"].is_number_unsigned() && !(b["seed"].is_number_integer() && b["seed"].get<int64_t>() >= 0)) {
            error = "simulation.seed: expected a whole number of 0 or more";
            return false;
        }
        c.seed = b["seed"].get<uint64_t>();
    }
    if (b.contains("auto_close")) {
        if (!b["auto_close"].is_boolean()) {
            error = "simulation.auto_close: expected true or false";
            return false;
        }
        c.auto_close = b["auto_close"].get<bool>();
    }
    out = c;
    return true;
}

}  // namespace engine::ads
