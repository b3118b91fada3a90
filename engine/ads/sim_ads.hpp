/*
 * Declares a banner with its own view in the world and two full-screen ads that share one load and
 * show cycle through SimFullScreen. Calls from the main loop and results from the event thread
 * meet in these objects, so state, serial and the wanted flag are atomic and the handlers sit in
 * locked slots. An ad moves from Idle to Loading, then to Loaded or back to Idle; a full-screen ad
 * goes on to Showing and returns to Idle when closed. A shared pointer must own each object, since
 * its queued tasks hold one.
 */
#pragma once
// The simulated ad objects (private to engine/ads). Loads finish on the event thread
// after the configured latency; open, close and reward reports go out on it too.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/ad_sdk.hpp"
#include "engine/ads/sim_core.hpp"

namespace engine::ads {

// Where an ad object is in its cycle; read from any thread.
enum class AdState : int { Idle, Loading, Loaded, Showing, Destroyed };

class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::shared_ptr<SimCore> core, std::string unit, AdSize size, BannerPosition position);
    const std::string& unit_id() const override { return unit_; }
    void load(const AdRequest& request) override;
    // Only records the wish, so it also works before or during a load; wanted_ starts true, so a
    // loaded banner is visible without a call to show().
    void show() override { wanted_ = true; }
    void hide() override { wanted_ = false; }
    void destroy() override;
    void on_loaded(AdEvent h) override { loaded_.set(std::move(h)); }
    void on_failed_to_load(AdFailure h) override { failed_.set(std::move(h)); }
    // On screen: loaded and not hidden.
    bool visible() const { return state_ == AdState::Loaded && wanted_; }
    AdState state() const { return state_; }

private:
    void finish_load(uint64_t serial, const SimCore::Decision& d);
    std::shared_ptr<SimCore> core_;
    std::string unit_;
    AdSize size_;
    BannerPosition position_;
    std::atomic<AdState> state_{AdState::Idle};
    std::atomic<bool> wanted_{true};
    // Number of the newest load; a result carrying an older one is ignored.
    std::atomic<uint64_t> serial_{0};
    HandlerSlot<AdEvent> loaded_;
    HandlerSlot<AdFailure> failed_;
    // Null until load() creates it, and again after destroy().
    Ref<GameObject> view_;
};

// Shared by the interstitial and the rewarded video: load, show once, report.
class SimFullScreen : public FullScreenAd {
public:
    explicit SimFullScreen(std::shared_ptr<SimCore> core, AdFormat format) : core_(std::move(core)), format_(format) {}
    AdFormat format() const override { return format_; }
    std::string shown_unit() const override;
    AdState state() const { return state_; }

protected:
    // The helpers take self because this class has no shared_from_this() of its own; the queued
    // tasks keep that pointer.
    void start_load(const std::shared_ptr<SimFullScreen>& self, const AdRequest& r, const std::string& unit);
    void start_show(const std::shared_ptr<SimFullScreen>& self);
    void report_closed(const std::shared_ptr<SimFullScreen>& self);
    void set_destroyed();

    std::shared_ptr<SimCore> core_;
    AdFormat format_;
    // Guards unit_, a string that one thread could read while another assigns it.
    mutable std::mutex unit_m_;
    // The unit of the newest accepted load; empty before the first.
    std::string unit_;
    std::atomic<AdState> state_{AdState::Idle};
    std::atomic<uint64_t> serial_{0};
    HandlerSlot<AdEvent> loaded_, opening_, closed_;
    HandlerSlot<AdFailure> failed_;
};

class SimInterstitial : public InterstitialAd, public SimFullScreen, public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(std::shared_ptr<SimCore> core, std::string unit);
    const std::string& unit_id() const override { return fixed_unit_; }
    void load(const AdRequest& request) override;
    // False again once the ad shows: each showing uses up its load.
    bool is_loaded() const override { return state_ == AdState::Loaded; }
    void show() override;
    void destroy() override;
    void on_loaded(AdEvent h) override { loaded_.set(std::move(h)); }
    void on_failed_to_load(AdFailure h) override { failed_.set(std::move(h)); }
    void on_opening(AdEvent h) override { opening_.set(std::move(h)); }
    void on_closed(AdEvent h) override { closed_.set(std::move(h)); }
    // An interstitial pays no reward, so the end of its countdown needs no report.
    void overlay_finished() override {}
    void overlay_closed() override;

private:
    // Shares ownership with the object itself; shared_from_this() throws if no shared pointer owns
    // it, so create these with make_shared.
    std::shared_ptr<SimFullScreen> self() { return std::shared_ptr<SimFullScreen>(shared_from_this(), this); }
    // Set once at construction, whereas the base's unit_ is filled by load().
    std::string fixed_unit_;
};

// The unit comes with each load(), so one object can serve several units in turn.
class SimRewarded : public RewardedVideo, public SimFullScreen, public std::enable_shared_from_this<SimRewarded> {
public:
    explicit SimRewarded(std::shared_ptr<SimCore> core);
    void load(const AdRequest& request, const std::string& unit_id) override;
    bool is_loaded() const override { return state_ == AdState::Loaded; }
    void show() override;
    void on_loaded(AdEvent h) override { loaded_.set(std::move(h)); }
    void on_failed_to_load(AdFailure h) override { failed_.set(std::move(h)); }
    void on_opening(AdEvent h) override { opening_.set(std::move(h)); }
    void on_rewarded(RewardEvent h) override { rewarded_.set(std::move(h)); }
    void on_closed(AdEvent h) override { closed_.set(std::move(h)); }
    // Watched to the end: the reward report goes out while the video is still on screen.
    void overlay_finished() override;
    void overlay_closed() override;

private:
    std::shared_ptr<SimFullScreen> self() { return std::shared_ptr<SimFullScreen>(shared_from_this(), this); }
    HandlerSlot<RewardEvent> rewarded_;
};

}  // namespace engine::ads
