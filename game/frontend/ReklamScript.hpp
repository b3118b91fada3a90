#pragma once
// The one persistent advertising wrapper. Screens call its static show operations; it
// requests, shows and re-requests banners, interstitials and rewarded videos through
// the SDK, and reports the SDK's open and close events to the active screen by raising
// that screen's class-wide flags (game/frontend/ad_screens.hpp).
//
// The SDK reports on its own thread. Its handlers here touch atomics only; logging the
// errors, the retry times, the follow-up requests and the reward callback all happen in
// the wrapper's next frame step on the main loop.
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/ads/ad_sdk.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class ReklamScript : public engine::Component {
public:
    // --- class-wide ---
    static inline std::atomic<bool> bekleinterbool{false};  // show an interstitial 0.6 s from now
    static inline std::atomic<bool> inmainscene{false};     // the screens that receive ad events
    static inline std::atomic<bool> infinishscene{false};
    static inline std::atomic<bool> incupscene{false};
    static inline engine::Ref<ReklamScript> instance;       // the live wrapper (main loop only)

    // --- settings (from `config`, else as the scene sets them) ---
    std::string config = "config/ads.json";
    std::string bannerKimligi, interstitialKimligi, rewardedVideoKimligi;
    bool testModu = false;
    std::string testDeviceID;
    bool cocuklaraYonelikReklamGoster = false;
    std::string bannerPozisyonu = "bottom";

    // --- state ---
    std::shared_ptr<engine::ads::BannerView> bannerReklam;
    std::shared_ptr<engine::ads::InterstitialAd> interstitialReklam;
    engine::ads::RewardedVideo* rewardedVideoReklam = nullptr;
    double interstitialIstekTimeoutZamani = 0;  // app real time until which a request counts as in progress
    double rewardedVideoIstekTimeoutZamani = 0;
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double bannerOtomatikYeniIstekZamani = kNever;  // retry times after a failed load
    double interstitialOtomatikYeniIstekZamani = kNever;
    double rewardedVideoOtomatikYeniIstekZamani = kNever;
    std::function<void()> odulDelegate;  // called once when a reward is earned, then cleared

    // Names of the wait-then-show routines (at most one of each runs).
    static constexpr const char* interstitialGosterCoroutine = "interstitialGosterCoroutine";
    static constexpr const char* rewardedVideoGosterCoroutine = "rewardedVideoGosterCoroutine";

    // --- static operations (no effect without a wrapper) ---
    static void BannerGoster();
    static void BannerGizle();
    static void InsterstitialGoster();
    static void RewardedReklamGoster();
    static void CupRewardedReklamGoster();
    static bool InterstitialHazirMi();
    static bool RewardedReklamHazirMi();
    static void BannerReklamAl();
    static void InterstitialReklamAl();
    static void RewardedReklamAl();

    void on_enable() override;
    void update() override;
    void on_destroy() override;
    // Delayed call: the same as InsterstitialGoster.
    void bekleinter();

    // The unit a request of this format uses (empty: not requested).
    std::string unit_for(engine::ads::AdFormat f) const;
    // A fresh request with the test device and the child-directed tag as set.
    engine::ads::AdRequest build_request() const;
    // Clears every class-wide flag and message of the wrappers (a new world in tests).
    static void reset_class_state();

    template <class R>
    static void reflect(R& r) {
        r.field("config", &ReklamScript::config)
            .field("bannerKimligi", &ReklamScript::bannerKimligi)
            .field("interstitialKimligi", &ReklamScript::interstitialKimligi)
            .field("rewardedVideoKimligi", &ReklamScript::rewardedVideoKimligi)
            .field("testModu", &ReklamScript::testModu)
            .field("testDeviceID", &ReklamScript::testDeviceID)
            .field("cocuklaraYonelikReklamGoster", &ReklamScript::cocuklaraYonelikReklamGoster)
            .field("bannerPozisyonu", &ReklamScript::bannerPozisyonu)
            .method("bekleinter", &ReklamScript::bekleinter);
    }

private:
    void create();
    void banner_request();
    void interstitial_request();
    void rewarded_request();
    void show_interstitial();
    void show_rewarded();
    engine::Routine wait_and_show(bool rewarded, double window);
    void take_failures();
    double now() const;
    engine::ads::AdSdk* sdk() const;

    bool created_ = false;
};

}  // namespace game
