#pragma once
// The advertising SDK as the game sees it: banner views, interstitials and the one
// rewarded-video object, each loaded with an AdRequest, each reporting its events.
//
// Threading: the event handlers run on the SDK's own event thread, never on the main
// loop. A handler must only touch state that is safe across threads (atomics); the
// game reacts in its next frame step. Setting a handler replaces the previous one.
//
// This header is the whole contract: game code includes it and finds the SDK with
// world.service<engine::ads::AdSdk>() (null in a build without ads).
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_types.hpp"
#include "engine/core/service.hpp"

namespace engine::ads {

using AdEvent = std::function<void()>;
using AdFailure = std::function<void(const std::string& message)>;
using RewardEvent = std::function<void(const Reward&)>;

// A banner: loads once, then shows or hides; it stays until destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& unit_id() const = 0;
    virtual void load(const AdRequest& request) = 0;
    // Visible as soon as it is loaded (and from then on until hide()).
    virtual void show() = 0;
    virtual void hide() = 0;
    // No more events, gone from the screen; the object may not be used again.
    virtual void destroy() = 0;
    virtual void on_loaded(AdEvent handler) = 0;
    virtual void on_failed_to_load(AdFailure handler) = 0;
};

// A full-screen ad: load, wait until loaded, show once, load again for the next one.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual const std::string& unit_id() const = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    // Opens the full-screen ad if loaded; otherwise nothing happens.
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual void on_loaded(AdEvent handler) = 0;
    virtual void on_failed_to_load(AdFailure handler) = 0;
    virtual void on_opening(AdEvent handler) = 0;
    virtual void on_closed(AdEvent handler) = 0;
};

// The SDK's single rewarded-video object; the unit is named with each load.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
    virtual bool is_loaded() const = 0;
    virtual void show() = 0;
    virtual void on_loaded(AdEvent handler) = 0;
    virtual void on_failed_to_load(AdFailure handler) = 0;
    virtual void on_opening(AdEvent handler) = 0;
    // The viewer earned the reward (watched to the end); not sent for a skipped video.
    virtual void on_rewarded(RewardEvent handler) = 0;
    virtual void on_closed(AdEvent handler) = 0;
};

// The SDK entry point, living as a world service.
class AdSdk : public Service {
public:
    // Starts the SDK; `done` runs on the event thread when it is ready (may be empty).
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, AdSize size,
                                                      BannerPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) = 0;
    virtual RewardedVideo& rewarded_video() = 0;
};

}  // namespace engine::ads
