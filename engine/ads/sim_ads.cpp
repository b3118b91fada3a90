/*
 * Drives the ad objects through load, show and close. A load asks the core for a decision at once,
 * then posts a task that applies it after the latency; openings, closes and rewards post tasks due
 * now, which reach the handlers on the next run_due(). Each task holds a shared pointer to its ad,
 * so the ad outlives the wait, and checks the state first, so a destroyed ad stays silent.
 * Handlers are copied out of their slots before the call, so one may replace itself while it runs.
 */
#include "engine/ads/sim_ads.hpp"

#include "engine/core/world.hpp"

namespace engine::ads {

// --- banner ---

SimBanner::SimBanner(std::shared_ptr<SimCore> core, std::string unit, AdSize size, BannerPosition position)
    : core_(std::move(core)), unit_(std::move(unit)), size_(size), position_(position) {}

void SimBanner::load(const AdRequest& request) {
    if (state_ == AdState::Destroyed) return;
    if (!view_) {
        // The view gets a weak pointer: it must not keep the banner alive, and a banner that is
        // gone counts as hidden.
        std::weak_ptr<SimBanner> weak = weak_from_this();
        std::string label = std::string(is_test_unit(unit_) ? "TEST AD" : "AD") +
                            "  -  Sky Hoppers: bounce across floating islands!";
        view_ = core_->make_banner_view([weak] {
            auto b = weak.lock();
            return b && b->visible();
        }, label, size_, position_);
    }
    SimCore::Decision d = core_->request(AdFormat::Banner, unit_, request);
    // Reloading a loaded banner makes visible() false until the new result is in.
    state_ = AdState::Loading;
    uint64_t serial = ++serial_;
    auto self = shared_from_this();
    core_->events().post(core_->now() + core_->config().latency_seconds,
                         [self, serial, d] { self->finish_load(serial, d); });
}

// Runs on the event thread. Two quick loads take serials 1 and 2; the result carrying 1 finds
// serial_ at 2 and is dropped, so the handlers hear only of the newest load.
void SimBanner::finish_load(uint64_t serial, const SimCore::Decision& d) {
    if (state_ == AdState::Destroyed || serial != serial_) return;
    if (d.fill) {
        state_ = AdState::Loaded;
        core_->trace_later("loaded", AdFormat::Banner, unit_);
        if (auto h = loaded_.get()) h();
    } else {
        state_ = AdState::Idle;
        core_->trace_later("failed", AdFormat::Banner, unit_, d.message);
        if (auto h = failed_.get()) h(d.message);
    }
}

void SimBanner::destroy() {
    // Also silences a load still queued: finish_load() returns on this state.
    state_ = AdState::Destroyed;
    loaded_.set(nullptr);
    failed_.set(nullptr);
    core_->destroy_view(view_.get());
    view_ = nullptr;
}

// --- full-screen ads ---

std::string SimFullScreen::shown_unit() const {
    std::lock_guard<std::mutex> lock(unit_m_);
    return unit_;
}

void SimFullScreen::start_load(const std::shared_ptr<SimFullScreen>& self, const AdRequest& r, const std::string& unit) {
    AdState s = state_;
    // Refusing a load while showing keeps unit_ naming the ad on screen.
    if (s == AdState::Destroyed || s == AdState::Showing) return;
    {
        std::lock_guard<std::mutex> lock(unit_m_);
        unit_ = unit;
    }
    SimCore::Decision d = core_->request(format_, unit, r);
    state_ = AdState::Loading;
    // A newer load replaces one still under way: only its result counts.
    uint64_t serial = ++serial_;
    core_->events().post(core_->now() + core_->config().latency_seconds, [self, serial, d, unit] {
        if (self->state_ == AdState::Destroyed || serial != self->serial_) return;
        if (d.fill) {
            self->state_ = AdState::Loaded;
            self->core_->trace_later("loaded", self->format_, unit);
            if (auto h = self->loaded_.get()) h();
        } else {
            self->state_ = AdState::Idle;
            self->core_->trace_later("failed", self->format_, unit, d.message);
            if (auto h = self->failed_.get()) h(d.message);
        }
    });
}

void SimFullScreen::start_show(const std::shared_ptr<SimFullScreen>& self) {
    if (state_ != AdState::Loaded) {
        if (World* w = core_->world()) w->log(std::string("ads: ") + format_name(format_) + " shown before it loaded");
        return;
    }
    // A refusal leaves the state at Loaded, so the same ad can be shown later.
    if (!core_->present(self)) return;
    state_ = AdState::Showing;
    std::string unit = shown_unit();
    core_->events().post(core_->now(), [self, unit] {
        if (self->state_ == AdState::Destroyed) return;
        self->core_->trace_later("opening", self->format_, unit);
        if (auto h = self->opening_.get()) h();
    });
}

void SimFullScreen::report_closed(const std::shared_ptr<SimFullScreen>& self) {
    // A shown ad is spent: the next one needs a new load.
    if (state_ != AdState::Destroyed) state_ = AdState::Idle;
    // Copied now, because the ad is Idle again and a new load may change unit_ before the task
    // runs.
    std::string unit = shown_unit();
    core_->events().post(core_->now(), [self, unit] {
        if (self->state_ == AdState::Destroyed) return;
        self->core_->trace_later("closed", self->format_, unit);
        if (auto h = self->closed_.get()) h();
    });
}

void SimFullScreen::set_destroyed() {
    state_ = AdState::Destroyed;
    loaded_.set(nullptr);
    opening_.set(nullptr);
    closed_.set(nullptr);
    failed_.set(nullptr);
    // Takes the overlay down if this ad is on screen; no closed event follows.
    core_->dismiss(this);
}

SimInterstitial::SimInterstitial(std::shared_ptr<SimCore> core, std::string unit)
    : SimFullScreen(std::move(core), AdFormat::Interstitial), fixed_unit_(std::move(unit)) {}

void SimInterstitial::load(const AdRequest& request) { start_load(self(), request, fixed_unit_); }

void SimInterstitial::show() { start_show(self()); }

void SimInterstitial::destroy() { set_destroyed(); }

void SimInterstitial::overlay_closed() { report_closed(self()); }

SimRewarded::SimRewarded(std::shared_ptr<SimCore> core) : SimFullScreen(std::move(core), AdFormat::Rewarded) {}

void SimRewarded::load(const AdRequest& request, const std::string& unit_id) { start_load(self(), request, unit_id); }

void SimRewarded::show() { start_show(self()); }

void SimRewarded::overlay_finished() {
    auto me = shared_from_this();
    std::string unit = shown_unit();
    // Posted while the ad is still showing, so before its closed report; even with equal due times
    // the lower sequence number puts the reward first.
    core_->events().post(core_->now(), [me, unit] {
        if (me->state_ == AdState::Destroyed) return;
        me->core_->trace_later("rewarded", AdFormat::Rewarded, unit);
        if (auto h = me->rewarded_.get()) h(Reward{"coins", 1});
    });
}

void SimRewarded::overlay_closed() { report_closed(self()); }

}  // namespace engine::ads
