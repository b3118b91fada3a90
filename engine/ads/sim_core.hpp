#pragma once
// The simulated SDK's shared state (private to engine/ads): the event thread, the fill
// draws, the request log, the trace lines and the one full-screen ad on screen. Ad
// objects hold it by shared pointer, so an ad outliving the service is harmless.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ads/ad_types.hpp"
#include "engine/ads/event_thread.hpp"
#include "engine/ads/sim_config.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/random.hpp"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ads {

// One load request as the network saw it.
struct RequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string unit;
    AdRequest request;
    double at = 0;  // app real time
};

// A handler slot written on the main loop and read on the event thread.
template <class F>
class HandlerSlot {
public:
    void set(F f) {
        std::lock_guard<std::mutex> lock(m_);
        f_ = std::move(f);
    }
    F get() const {
        std::lock_guard<std::mutex> lock(m_);
        return f_;
    }

private:
    mutable std::mutex m_;
    F f_;
};

// What the overlay tells the full-screen ad it shows.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual std::string shown_unit() const = 0;
    // The countdown ran out (a rewarded video was watched to the end).
    virtual void overlay_finished() = 0;
    // The overlay is gone.
    virtual void overlay_closed() = 0;
};

class SimCore : public std::enable_shared_from_this<SimCore> {
public:
    SimCore(World& world, SimConfig config);

    // Null once the service is gone.
    World* world() const { return world_; }
    const SimConfig& config() const { return config_; }
    void set_fill_rate(double r) { config_.fill_rate = r; }
    // New settings for what happens from now on; the random source restarts from the new seed.
    void configure(const SimConfig& c) {
        config_ = c;
        random_.reseed(c.seed);
    }
    // The app's real time (main loop only).
    double now() const;
    EventThread& events() { return events_; }

    struct Decision {
        bool fill = false;
        std::string message;  // why it failed
    };
    // Logs the request, traces it and draws whether the network fills it (main loop only).
    Decision request(AdFormat f, const std::string& unit, const AdRequest& r);
    std::vector<RequestRecord> requests() const;

    // A trace line about the SDK itself ({"ev":"ad","event":E}), main loop only.
    void trace_sdk(const char* event);
    // A trace line now (main loop) or after the event thread's current run (event thread).
    void trace_now(const char* event, AdFormat f, const std::string& unit, const std::string& message = "");
    void trace_later(const char* event, AdFormat f, const std::string& unit, const std::string& message = "");
    void flush_trace();

    // Puts a full-screen ad on the screen; false while another one shows.
    bool present(const std::shared_ptr<FullScreenAd>& ad);
    bool showing() const { return bool(shown_); }
    AdFormat showing_format() const;
    // As if the close (or skip) button was pressed.
    void close_showing();
    // The overlay's countdown ran out.
    void showing_finished();
    // Takes the overlay down without events (the ad was destroyed).
    void dismiss(const FullScreenAd* ad);
    // Creates the view of a banner; the caller owns the returned object's lifetime.
    GameObject* make_banner_view(const std::function<bool()>& visible, const std::string& label, AdSize size,
                                 BannerPosition position);
    void destroy_view(GameObject* view);

    // Stops the event thread and forgets the world.
    void shutdown();

private:
    World* world_;
    SimConfig config_;
    Random random_;
    EventThread events_;
    std::vector<RequestRecord> requests_;
    struct Line {
        std::string event;
        AdFormat format;
        std::string unit;
        std::string message;
    };
    std::mutex lines_m_;
    std::vector<Line> lines_;
    std::shared_ptr<FullScreenAd> shown_;
    Ref<GameObject> overlay_;
    int creative_ = 0;
};

}  // namespace engine::ads
