#pragma once
// What the simulated SDK puts on the screen (private to engine/ads): the full-screen
// overlay with its countdown and close button, and the banner strip. Both are UI
// objects of the world that survive scene loads; they count time in the app's real
// time, so they keep working while the game is paused.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_types.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace engine::ads {

class SimCore;

// The full-screen ad on screen. The button is named "AdClose" (input scripts press it).
class AdOverlayView : public Component {
public:
    std::weak_ptr<SimCore> core;
    double opened_at = 0;
    double countdown = 5;   // seconds until it may be closed (interstitial) or rewards (video)
    bool rewarded = false;  // a video: skippable at once, "Reward in" countdown
    bool auto_close = false;
    double linger = 1.5;    // seconds after the countdown before closing by itself
    Ref<Text> timer;
    Ref<GameObject> button;
    Ref<Text> button_label;

    bool finished() const { return finished_; }
    void update() override;
    // The close (or skip) button.
    void close();

    template <class R>
    static void reflect(R& r) {
        r.method("close", &AdOverlayView::close);
    }

private:
    bool finished_ = false;
    double finished_at_ = 0;
    int shown_seconds_ = -1;
};

// Shows its strip while `visible` says so (the banner is loaded and not hidden).
class AdBannerView : public Component {
public:
    std::function<bool()> visible;
    Ref<GameObject> strip;
    void update() override;
};

struct OverlayLook {
    bool test_ad = false;
    bool rewarded = false;
    std::string unit;
    int creative = 0;  // which made-up advertiser to show
};

// Builds the overlay as a persistent root object drawn above everything made before it.
GameObject* build_overlay(World& w, const std::shared_ptr<SimCore>& core, const OverlayLook& look);
// Builds a banner view as a persistent root object.
GameObject* build_banner(World& w, std::function<bool()> visible, const std::string& label, AdSize size,
                         BannerPosition position, float height);

}  // namespace engine::ads
