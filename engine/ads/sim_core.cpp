/*
 * Holds what the ads share and stands between them and the world. Ads ask it for fill decisions
 * and for the overlay, which shows one ad at a time; events from the event thread are queued as
 * lines, and flush_trace() writes them on the main loop. After shutdown() the world pointer is
 * null, and the methods that need it do nothing or return a plain default.
 */
#include "engine/ads/sim_core.hpp"

#include "engine/ads/ad_views.hpp"
#include "engine/core/world.hpp"

namespace engine::ads {

SimCore::SimCore(World& world, SimConfig config) : world_(&world), config_(config), random_(config.seed) {}

double SimCore::now() const { return world_ ? world_->time().real_time : 0; }

SimCore::Decision SimCore::request(AdFormat f, const std::string& unit, const AdRequest& r) {
    // Logged before the check, so a request with an empty unit appears here too, though it uses no
    // draw.
    requests_.push_back({f, unit, r, now()});
    trace_now("request", f, unit);
    Decision d;
    if (unit.empty()) {
        d.message = "Invalid request: the ad unit id is empty";
        return d;
    }
    // One draw per request, in request order: the same run fills the same requests.
    float draw = random_.value();
    // The draw is taken even at a full rate, so changing the rate does not shift later draws. At
    // 0.25 a draw of 0.2 fills and one of 0.25 does not; a rate of 1 fills whatever the draw.
    d.fill = config_.fill_rate >= 1.0 || draw < config_.fill_rate;
    if (!d.fill) d.message = "No fill: the network had no " + std::string(format_name(f)) + " ad for unit '" + unit + "'";
    return d;
}

std::vector<RequestRecord> SimCore::requests() const { return requests_; }

void SimCore::trace_sdk(const char* event) {
    if (world_ && world_->trace().enabled()) world_->trace().emit("ad", {{"event", event}});
}

void SimCore::trace_now(const char* event, AdFormat f, const std::string& unit, const std::string& message) {
    if (!world_ || !world_->trace().enabled()) return;
    Trace::Fields fields{{"format", format_name(f)}, {"event", event}, {"unit", unit}};
    if (!message.empty()) fields["message"] = message;
    world_->trace().emit("ad", fields);
}

void SimCore::trace_later(const char* event, AdFormat f, const std::string& unit, const std::string& message) {
    std::lock_guard<std::mutex> lock(lines_m_);
    lines_.push_back({event, f, unit, message});
}

void SimCore::flush_trace() {
    std::vector<Line> lines;
    {
        // Swapped out under the lock and written after it, so trace_later() does not wait for the
        // trace output.
        std::lock_guard<std::mutex> lock(lines_m_);
        lines.swap(lines_);
    }
    for (const Line& l : lines) trace_now(l.event.c_str(), l.format, l.unit, l.message);
}

bool SimCore::present(const std::shared_ptr<FullScreenAd>& ad) {
    if (!world_) return false;
    if (shown_) {
        world_->log("ads: a full-screen ad is already showing; " + std::string(format_name(ad->format())) +
                    " not shown");
        return false;
    }
    shown_ = ad;
    OverlayLook look;
    look.unit = ad->shown_unit();
    look.test_ad = is_test_unit(look.unit);
    look.rewarded = ad->format() == AdFormat::Rewarded;
    // Counts ads put on screen; a refused one does not advance it.
    look.creative = creative_++;
    overlay_ = build_overlay(*world_, shared_from_this(), look);
    trace_now("show", ad->format(), look.unit);
    return true;
}

// Banner is also the answer when nothing shows, so ask showing() first.
AdFormat SimCore::showing_format() const { return shown_ ? shown_->format() : AdFormat::Banner; }

void SimCore::close_showing() {
    if (!shown_) return;
    // Keeps the ad alive for the last call, as shown_ may have been its only owner. Slot and
    // overlay are cleared first, so showing() is already false when the ad hears of the close.
    std::shared_ptr<FullScreenAd> ad = std::move(shown_);
    shown_.reset();
    if (world_ && overlay_) world_->destroy(overlay_.get());
    overlay_ = nullptr;
    ad->overlay_closed();
}

void SimCore::showing_finished() {
    if (shown_) shown_->overlay_finished();
}

void SimCore::dismiss(const FullScreenAd* ad) {
    // Another ad may be on screen; destroying this one must not take that down.
    if (!shown_ || shown_.get() != ad) return;
    shown_.reset();
    if (world_ && overlay_) world_->destroy(overlay_.get());
    overlay_ = nullptr;
}

GameObject* SimCore::make_banner_view(const std::function<bool()>& visible, const std::string& label, AdSize size,
                                      BannerPosition position) {
    if (!world_) return nullptr;
    return build_banner(*world_, visible, label, size, position, config_.banner_height);
}

void SimCore::destroy_view(GameObject* view) {
    if (world_ && view && view->alive()) world_->destroy(view);
}

void SimCore::shutdown() {
    // Queued tasks and shown_ hold ads, which hold this core; clearing both breaks those cycles.
    // Stopping first means no queued task starts once world_ is null.
    events_.stop();
    shown_.reset();
    world_ = nullptr;
}

}  // namespace engine::ads
