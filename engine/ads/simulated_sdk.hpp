#pragma once
// The advertising SDK of this platform: a local simulation with banner, interstitial and
// rewarded formats. Loads take the configured latency (in the app's real time) and fill
// at the configured rate; full-screen ads show as an overlay with a countdown and a
// close button; every event is reported on the SDK's event thread. Each request, load
// result, show, open, reward and close goes to the trace as {"ev":"ad","format","event","unit"}.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_sdk.hpp"
#include "engine/ads/sim_config.hpp"
#include "engine/ads/sim_core.hpp"

namespace engine {
class World;
}

namespace engine::ads {

class SimRewarded;

class SimulatedAdSdk : public AdSdk {
public:
    SimulatedAdSdk(World& world, SimConfig config);
    ~SimulatedAdSdk() override;

    std::string_view service_name() const override { return "ads"; }
    // Once per frame: lets the event thread deliver what is due, then writes its trace lines.
    void input(World& world) override;

    void initialize(std::function<void()> done) override;
    std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size, BannerPosition position) override;
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) override;
    RewardedVideo& rewarded_video() override;

    // --- inspection (tests, tools) ---
    const SimConfig& config() const { return core_->config(); }
    void set_fill_rate(double rate) { core_->set_fill_rate(rate); }
    // Replaces the settings (tests and tools tune the build's SDK this way).
    void configure(const SimConfig& config) { core_->configure(config); }
    // Every load request so far, oldest first.
    std::vector<RequestRecord> requests() const { return core_->requests(); }
    bool showing() const { return core_->showing(); }
    AdFormat showing_format() const { return core_->showing_format(); }
    // Presses the overlay's close (or skip) button.
    void close_showing() { core_->close_showing(); }
    EventThread& events() { return core_->events(); }

private:
    std::shared_ptr<SimCore> core_;
    std::shared_ptr<SimRewarded> rewarded_;
};

std::unique_ptr<SimulatedAdSdk> make_simulated_ad_sdk(World& world, SimConfig config);

// The build's ad service: the simulated SDK set up from the "simulation" block of
// <assets_root>/config/ads.json. A missing or bad file is reported once on standard
// error and the defaults are used.
std::unique_ptr<AdSdk> make_ad_service(World& world, const std::string& assets_root);

}  // namespace engine::ads
