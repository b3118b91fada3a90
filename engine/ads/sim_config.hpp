#pragma once
// How the simulated SDK behaves: its network (latency, fill rate) and its full-screen
// ads (countdowns, closing by themselves). Read from the "simulation" block of
// assets/config/ads.json.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::ads {

struct SimConfig {
    double latency_seconds = 0.8;       // request to loaded (or failed), in the app's real time
    double fill_rate = 1.0;             // chance that a request gets an ad, 0..1
    uint64_t seed = 1;                  // the SDK's own random source (fill draws)
    double interstitial_seconds = 5;    // countdown before an interstitial can be closed
    double rewarded_seconds = 10;       // video length; closing earlier skips it (no reward event)
    bool auto_close = true;             // a finished ad closes by itself after linger_seconds
    double linger_seconds = 1.5;
    float banner_height = 56;           // pixels at the 720-pixel UI reference
};

// Reads the keys present in `block` over `out`; false with a reason naming the key on bad values.
bool read_sim_config(const nlohmann::json& block, SimConfig& out, std::string& error);

}  // namespace engine::ads
