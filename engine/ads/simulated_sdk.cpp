/*
 * Ties the simulation to the world's services: it builds the core, hands out ads that share it and
 * pumps their events. A call such as load() only queues its result; input() then releases what is
 * due, waits for the handlers and writes their trace lines.
 */
#include "engine/ads/simulated_sdk.hpp"

#include <cstdio>
#include <fstream>

#include "engine/ads/sim_ads.hpp"
#include "engine/core/world.hpp"

namespace engine::ads {

SimulatedAdSdk::SimulatedAdSdk(World& world, SimConfig config)
    : core_(std::make_shared<SimCore>(world, config)), rewarded_(std::make_shared<SimRewarded>(core_)) {}

SimulatedAdSdk::~SimulatedAdSdk() {
    // Ad objects may outlive the service (the world clears services first): they find a core without a world.
    core_->shutdown();
}

void SimulatedAdSdk::input(World&) {
    // run_due() returns only after the handlers have run, so the flush writes their lines in the
    // same frame. A load at 10.0 with a latency of 0.8 is reported by the first call at 10.8 or
    // later.
    core_->events().run_due(core_->now());
    core_->flush_trace();
}

void SimulatedAdSdk::initialize(std::function<void()> done) {
    core_->trace_sdk("initialize");
    // An empty callback is allowed; a given one runs on the event thread at the next input(), not
    // inside this call.
    core_->events().post(core_->now(), [done = std::move(done)] {
        if (done) done();
    });
}

std::shared_ptr<BannerView> SimulatedAdSdk::create_banner(const std::string& unit_id, AdSize size,
                                                          BannerPosition position) {
    return std::make_shared<SimBanner>(core_, unit_id, size, position);
}

std::shared_ptr<InterstitialAd> SimulatedAdSdk::create_interstitial(const std::string& unit_id) {
    return std::make_shared<SimInterstitial>(core_, unit_id);
}

RewardedVideo& SimulatedAdSdk::rewarded_video() { return *rewarded_; }

std::unique_ptr<SimulatedAdSdk> make_simulated_ad_sdk(World& world, SimConfig config) {
    return std::make_unique<SimulatedAdSdk>(world, config);
}

std::unique_ptr<AdSdk> make_ad_service(World& world, const std::string& assets_root) {
    SimConfig config;
    std::string file = assets_root + "/config/ads.json";
    std::ifstream in(file);
    std::string error;
    if (!in) {
        error = "cannot be read";
    } else {
        // With exceptions off, a syntax error gives a discarded value instead of a throw.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) error = "is not a JSON object";
        else if (j.contains("simulation")) read_sim_config(j["simulation"], config, error);
    }
    // config still holds its defaults here, since read_sim_config() changes nothing on failure. A
    // file without a simulation block is not an error.
    if (!error.empty()) std::fprintf(stderr, "ads: %s: %s; using the default simulation\n", file.c_str(), error.c_str());
    return make_simulated_ad_sdk(world, config);
}

}  // namespace engine::ads
